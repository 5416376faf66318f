#pragma once
#include <maya/MTypes.h>

#include <maya/MFnBase.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MDeprecate.h>
#endif

QUIL_API_NAMESPACE_OPEN

class MPlugArray;
class MPxNode;

/// Function set on a dependency node: its name, type and plugs.
class MFnDependencyNode : public MFnBase {
 public:
  MFnDependencyNode();
  MFnDependencyNode(MObject& object, MStatus* ReturnStatus = nullptr);
  MFnDependencyNode(const MObject& object, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MFnDependencyNode() override;
#else
  virtual ~MFnDependencyNode();
#endif
  MFn::Type type() const override;
  MString typeName(MStatus* ReturnStatus = nullptr) const;
  MString name(MStatus* ReturnStatus = nullptr) const;
  MPlug findPlug(const MString& attrName, bool wantNetworkedPlug, MStatus* ReturnStatus = nullptr) const;
  MPlug findPlug(const MObject& attr, bool wantNetworkedPlug, MStatus* ReturnStatus = nullptr) const;
#if MAYA_API_VERSION >= 20240000
  OPENMAYA_DEPRECATED(2019, "Use the MFnDependencyNode::findPlug( const MString&, bool, MStatus* ) method instead.")
#endif
  MPlug findPlug(const MString& attrName, MStatus* ReturnStatus = nullptr) const;
#if MAYA_API_VERSION >= 20240000
  OPENMAYA_DEPRECATED(2019, "Use the MFnDependencyNode::findPlug( const MObject&, bool, MStatus* ) method instead.")
#endif
  MPlug findPlug(const MObject& attr, MStatus* ReturnStatus = nullptr) const;
  MStatus getConnections(MPlugArray& array) const;
  bool hasAttribute(const MString& name, MStatus* ReturnStatus = nullptr) const;
  MObject attribute(const MString& attrName, MStatus* ReturnStatus = nullptr) const;
  MPxNode* userNode(MStatus* ReturnStatus = nullptr) const;

 private:
  MFnDependencyNode(const MFnDependencyNode&) = delete;
  MFnDependencyNode& operator=(const MFnDependencyNode&) = delete;
};

QUIL_API_NAMESPACE_CLOSE
