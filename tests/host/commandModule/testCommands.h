#pragma once
// Commands of the tests' own module, each written as a plug-in's command is:
// arguments through MArgDatabase, changes through an MDGModifier kept for undo.
#include <maya/MArgList.h>
#include <maya/MDGModifier.h>
#include <maya/MPxCommand.h>
#include <maya/MStatus.h>
#include <maya/MSyntax.h>

/// quilTestSet [-attribute NAME] [-index K] [-value V] [-query] [OBJECT]: writes (undoably) or reads a
/// number of one node, the node named or the one selected.
class SetValueCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  MStatus redoIt() override;
  MStatus undoIt() override;
  bool isUndoable() const override;
  static void* creator();
  static MSyntax newSyntax();

 private:
  MDGModifier modifier_;
  bool query_ = false;
};

/// quilTestConnect [-disconnect] SOURCE DEST: connects (or disconnects) two plugs undoably; the result
/// is the destination's name.
class ConnectCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  MStatus redoIt() override;
  MStatus undoIt() override;
  bool isUndoable() const override;
  static void* creator();
  static MSyntax newSyntax();

 private:
  MDGModifier modifier_;
};

/// quilTestRemove ELEMENT: removes an element of an array plug, with its connections, undoably.
class RemoveElementCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  MStatus redoIt() override;
  MStatus undoIt() override;
  bool isUndoable() const override;
  static void* creator();
  static MSyntax newSyntax();

 private:
  MDGModifier modifier_;
};

/// quilTestResult [-int I] [-double D] [-string S] [-ints I ...] [-strings S ...]: gives its flags'
/// arguments back as the result; quilTestSum A B: the sum of two integers.
class ResultCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  static void* creator();
  static MSyntax newSyntax();
};

class SumCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  static void* creator();
  static MSyntax newSyntax();
};

/// quilTestMesh [-points] PLUG: vertex, face and UV counts of the mesh a plug holds (and the first
/// face's vertices and corner UVs), or its points.
class MeshCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  static void* creator();
  static MSyntax newSyntax();
};

/// quilTestMembers: for each deformer in the selection, "NAME K PATH COUNT" per output geometry,
/// COUNT being its members in the deformer's set ("all" for every vertex).
class MembersCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};
