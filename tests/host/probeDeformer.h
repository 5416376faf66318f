#pragma once
// A deformer of the tests' own, to drive the stand-in host from the plug-in side.
#include <maya/MDataBlock.h>
#include <maya/MItGeometry.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxDeformerNode.h>
#include <maya/MStatus.h>
#include <quilhost/session.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// A deformer whose deform runs a test's hook and whose connectionMade records the plug.
class ProbeDeformer : public MPxDeformerNode {
 public:
  using DeformHook = std::function<MStatus(ProbeDeformer&, MDataBlock&, MItGeometry&, unsigned int)>;

  /// Records what the node saw of itself while it was being made.
  ProbeDeformer();
  void postConstructor() override;

  MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
  MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
  MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix& mat, unsigned int multiIndex) override;
  void setModifiedCallback(MSelectionList& changed, bool listAdded) override;

  static void* creator();
  static MStatus initialize();

  static const char* const kTypeName;
  static constexpr unsigned int kTypeId = 0x7e57;

  static MObject probeMesh;  ///< typed mesh "probeMesh" / "pm"
  static MObject flag;       ///< boolean "flag" / "fl", default true
  static MObject small;      ///< short "small" / "sm", default -3
  static MObject whole;      ///< int "whole" / "wh", default 7
  static MObject ratio;      ///< float "ratio" / "ra", default 0.25
  static MObject derived;    ///< float "derived" / "de": ratio affects it, it affects outputGeom
  static MObject list;       ///< int array "list" / "li", uses the array data builder
  static MObject plain;      ///< int array "plain" / "pl", without the array data builder

  /// What initialize saw: adding a second attribute named "ratio", and a dependency on an unregistered attribute.
  static MStatus duplicateAddStatus;
  static MStatus foreignAffectsStatus;

  /// Runs inside deform; deform returns its status (success when unset).
  static DeformHook onDeform;
  /// partialName of each plug passed to connectionMade / connectionBroken, in order.
  static std::vector<std::string> made;
  static std::vector<std::string> broken;
  /// The vertices and listAdded of each setModifiedCallback, in order.
  static std::vector<std::pair<std::vector<int>, bool>> setChanges;
  /// thisMObject() and name() of the last node made, in its constructor and in postConstructor.
  struct SelfView {
    bool objectIsNull = true;
    std::string name;
  };
  static SelfView inConstructor;
  static SelfView inPostConstructor;
};

/// Registers the probe type in the session; false with the status's description otherwise.
/// @param[in,out] session  the live session
/// @param[out]    error    why registration failed
bool registerProbe(quilhost::Session& session, std::string& error);
