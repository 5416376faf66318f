#pragma once
#include <maya/MTypes.h>

#include <memory>

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace quilhost_detail {
struct ModifierOps;
}

QUIL_API_NAMESPACE_OPEN

class MPlug;
class MString;

/// Changes to the dependency graph, queued until doIt and taken back by undoIt.
/// A command keeps one as a member: redoIt calls doIt, undoIt calls undoIt.
class MDGModifier {
 public:
  MDGModifier();
  virtual ~MDGModifier();
  MStatus connect(const MPlug& source, const MPlug& dest);
  MStatus disconnect(const MPlug& source, const MPlug& dest);
  MStatus connect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                  const MObject& destAttr);
  MStatus disconnect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                     const MObject& destAttr);
  MStatus newPlugValue(const MPlug& plug, MObject& plugValue);
  MStatus newPlugValueInt(const MPlug& plug, int plugValue);
  MStatus newPlugValueFloat(const MPlug& plug, float plugValue);
  MStatus newPlugValueDouble(const MPlug& plug, double plugValue);
  MStatus newPlugValueBool(const MPlug& plug, bool plugValue);
  MStatus newPlugValueShort(const MPlug& plug, short plugValue);
  /// Removes an element of an array plug, and its connections when asked.
  MStatus removeMultiInstance(const MPlug& plug, bool breakConnections);
  MStatus commandToExecute(const MString& command);
  MStatus doIt();
  MStatus undoIt();

#if MAYA_API_VERSION >= 20240000
 private:
#else
 protected:
#endif
  MDGModifier(const MDGModifier& other);
  MDGModifier& operator=(const MDGModifier& other);

 private:
  std::unique_ptr<quilhost_detail::ModifierOps> ops_;
};

QUIL_API_NAMESPACE_CLOSE
