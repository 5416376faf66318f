#pragma once
#include <string>

#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MObject.h>
#include <maya/MPxCommand.h>
#include <maya/MStatus.h>
#include <maya/MSyntax.h>

#include "plugin/tools/bindArguments.h"
#include "plugin/tools/storedBindingSwap.h"

class CommandFiles;

/// The flags a parsed call was given.
GivenFlags givenFlagsOf(const MArgDatabase& db);

/// The host command quilMorphBind: binds a quilMorph node by one of the tool's methods, imports or exports
/// its binding, or tells what its stored arrays hold. It reaches the node only through plugs and modifiers.
class quilMorphBindCommand : public MPxCommand {
 public:
  static void* creator();
  static MSyntax newSyntax();

  MStatus doIt(const MArgList& args) override;
  MStatus redoIt() override;
  MStatus undoIt() override;
  bool isUndoable() const override;

 private:
  // What a call that changes the node reads of it: input K's mesh and preMesh, as the host holds them (copies
  // are made only where a whole mesh is needed).
  struct NodeMeshes {
    MObject node;
    unsigned int k = 0;
    MObject base, pre;
  };

  MStatus run(const MArgList& args);
  MStatus fail(const std::string& message);
  // The call's info line, which is its result too.
  void tell(const std::string& line);
  MStatus readMeshes(const MObject& node, NodeMeshes& meshes);
  MStatus bind(const BindArguments& args, const NodeMeshes& meshes);
  MStatus rebindByNode(const NodeMeshes& meshes);
  MStatus importBinding(const BindArguments& args, const NodeMeshes& meshes);
  MStatus exportBinding(const BindArguments& args, const NodeMeshes& meshes);
  MStatus query(const MObject& node);
  // Swaps in the points and commits the call's files; on any failure the node is left as it was.
  MStatus swapIn(const NodeMeshes& meshes, const quil::io::StoredBinding* binding, CommandFiles& files);

  StoredBindingSwap swap_;
  bool undoable_ = false;
};
