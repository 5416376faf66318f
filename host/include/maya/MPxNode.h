/*
 * Sets out the base class that plug-in nodes derive from and that the host calls through virtual
 * functions. MAYA_API_VERSION decides which operations exist, their signatures and their order, so
 * a module and its host have to be built for the same level to agree on the table. A node type
 * describes its attributes through the static functions; the host then drives an instance through
 * hooks such as postConstructor, connectionMade, setDependentsDirty and compute. Private state
 * ties each instance to its host record, which the friend classes can reach and derived nodes
 * can't.
 */
#pragma once
#include <maya/MDGContext.h>
#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MDeprecate.h>
#endif

namespace quilhost_detail {
// Declared before the API namespace opens because a friend named with a qualifier must already be
// declared in that namespace.
class NodeRecord;
}
namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MDataHandle;
class MEvaluationNode;
class MExternalContentInfoTable;
class MExternalContentLocationTable;
class MPlugArray;
// getFilesToArchive returns this type by value. The forward declaration is enough to declare the
// function, but code that overrides or calls it must include MStringArray.h.
class MStringArray;
#if MAYA_API_VERSION >= 20240000
class MCacheSchema;
class MNodeCacheDisablingInfo;
class MNodeCacheSetupInfo;
class MObjectArray;
class MTimeRange;
#endif

/// Base class of plug-in nodes. The virtual operations are declared in the
/// host's table order for this API level.
class MPxNode {
 public:
  // Values count up from 0 by position: kDeformerNode is 2, kBlendShape 25 and kLast 26. Inserting
  // an entry would renumber all that follow it, so code built before and after would disagree.
  enum Type {
    kDependNode,
    kLocatorNode,
    kDeformerNode,
    kManipContainer,
    kSurfaceShape,
    kFieldNode,
    kEmitterNode,
    kSpringNode,
    kIkSolverNode,
    kHardwareShader,
    kHwShaderNode,
    kTransformNode,
    kObjectSet,
    kFluidEmitterNode,
    kImagePlaneNode,
    kParticleAttributeMapperNode,
    kCameraSetNode,
    kConstraintNode,
    kManipulatorNode,
    kMotionPathNode,
    kClientDeviceNode,
    kThreadedDeviceNode,
    kAssembly,
    kSkinCluster,
    kGeometryFilter,
    kBlendShape,
    kLast
  };
#if MAYA_API_VERSION >= 20240000
  // Nothing is 0; the older names stay as aliases.
  enum SchedulingType {
    // The numbers differ from the 201600 enum, where kParallel is 0 and kDefaultScheduling is a
    // value of its own, 4. Here the default is the same value as kSerial, 2, so a switch can't
    // list both.
    kParallel = 1,
    kSerial = 2,
    kGloballySerial = 3,
    kUntrusted = 4,
    kSchedulingTypeLast = 5,
    kDefaultScheduling = kSerial,
    kSerialize = kSerial,
    kGloballySerialize = kGloballySerial
  };
#elif MAYA_API_VERSION >= 201600
  enum SchedulingType { kParallel, kSerialize, kGloballySerialize, kUntrusted, kDefaultScheduling };
#endif
#if MAYA_API_VERSION >= 201600
  enum PostEvaluationEnum { kEvaluatedIndirectly, kEvaluatedDirectly, kLeaveDirty, kPostEvaluationTypeLast };
  // The hook takes a plain unsigned int, so an override compares it with the enumerators above and
  // can't count on the compiler to limit it to them.
  typedef unsigned int PostEvaluationType;
#endif

  MPxNode();
  virtual ~MPxNode();
  // Virtual calls made in a C++ constructor don't reach a derived override, and record_ starts out
  // null, so set-up that needs the node's host side belongs here rather than in the constructor.
  virtual void postConstructor();
  virtual MStatus compute(const MPlug& plug, MDataBlock& dataBlock);
#if MAYA_API_VERSION < 20240000
  // At these levels the context forms come before the plain ones. Their place is part of the table
  // layout, so they can't be merged with the later declarations at the end of the class.
  virtual bool getInternalValueInContext(const MPlug& plug, MDataHandle& dataHandle, MDGContext& ctx);
  virtual bool setInternalValueInContext(const MPlug& plug, const MDataHandle& dataHandle, MDGContext& ctx);
#endif
  virtual bool getInternalValue(const MPlug& plug, MDataHandle& dataHandle);
  virtual bool setInternalValue(const MPlug& plug, const MDataHandle& dataHandle);
#if MAYA_API_VERSION >= 20240000
  // Only the context form exists below 20240000, so an override of this shorter form must sit
  // under the same version check.
  virtual int internalArrayCount(const MPlug& plug) const;
#else
  virtual int internalArrayCount(const MPlug& plug, const MDGContext& ctx) const;
#endif
  virtual void copyInternalData(MPxNode* node);
  // The verdict travels in isLegal, apart from the returned status, so an override that decides
  // has to set both.
  virtual MStatus legalConnection(const MPlug& plug, const MPlug& otherPlug, bool asSrc, bool& isLegal) const;
  virtual MStatus legalDisconnection(const MPlug& plug, const MPlug& otherPlug, bool asSrc, bool& isLegal) const;
  virtual MStatus setDependentsDirty(const MPlug& plug, MPlugArray& plugArray);
#if MAYA_API_VERSION >= 201600
  // These three hooks don't exist below 201600; an override marked override fails to compile there
  // unless it is guarded alike.
  virtual MStatus preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode);
  virtual MStatus postEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode,
                                 PostEvaluationType evalType);
  virtual SchedulingType schedulingType() const;
#endif
#if MAYA_API_VERSION >= 20240000
  virtual void getCacheSetup(const MEvaluationNode& evalNode, MNodeCacheDisablingInfo& disablingInfo,
                             MNodeCacheSetupInfo& cacheSetupInfo, MObjectArray& monitoredAttributes) const;
  virtual void configCache(const MEvaluationNode& evalNode, MCacheSchema& schema) const;
  virtual MTimeRange transformInvalidationRange(const MPlug& source, const MTimeRange& input) const;
#endif
  /// Called when a plug of the node is connected; code 5 (kUnknownParameter)
  /// asks the host to go on with its own handling.
  virtual MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc);
  virtual MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc);
#if MAYA_API_VERSION >= 20240000
  virtual MStatus dependsOn(const MPlug& plug, const MPlug& otherPlug, bool& depends) const;
#endif
  virtual bool isPassiveOutput(const MPlug& plug) const;
  virtual MStatus shouldSave(const MPlug& plug, bool& isSaving);
  virtual MPlug passThroughToOne(const MPlug& plug) const;
  virtual bool passThroughToMany(const MPlug& plug, MPlugArray& plugArray) const;
  virtual Type type() const;
  virtual bool isAbstractClass() const;
#if MAYA_API_VERSION >= 20240000
  virtual bool isTrackingTopology() const;
#endif
  virtual MStringArray getFilesToArchive(bool shortName = false, bool unresolvedName = false,
                                         bool markCouldBeImageSequence = false) const;
  virtual void getExternalContent(MExternalContentInfoTable& table) const;
  virtual void setExternalContent(const MExternalContentLocationTable& table);
  virtual MTypeId typeId() const;
  virtual MString typeName() const;
  virtual MString name() const;
  virtual MObject thisMObject() const;
  virtual MStatus setExistWithoutInConnections(bool flag);
  virtual bool existWithoutInConnections(MStatus* ReturnStatus = nullptr) const;
  virtual MStatus setExistWithoutOutConnections(bool flag);
  virtual bool existWithoutOutConnections(MStatus* ReturnStatus = nullptr) const;

  /// Adds an attribute to the node type being registered.
  static MStatus addAttribute(const MObject& attr);
  /// Declares that a change of whenChanges makes isAffected dirty.
  static MStatus attributeAffects(const MObject& whenChanges, const MObject& isAffected);
#if MAYA_API_VERSION >= 20240000
  // affectsTopology has no default value, because with one a two-argument call would be ambiguous
  // with the overload above.
  static MStatus attributeAffects(const MObject& whenChanges, const MObject& isAffected, bool affectsTopology);
#endif

  // One handle per attribute, shared by all nodes. It identifies the attribute and doesn't hold a
  // node's value, which is reached through a plug or data block.
  static MObject message;
  static MObject isHistoricallyInteresting;
  static MObject caching;
  static MObject state;
  static MObject frozen;

 protected:
#if MAYA_API_VERSION >= 20240000
  // HostAccess::dataBlock calls forceCache() without arguments at each level, and gets past the
  // protected access as a friend.
  virtual MDataBlock forceCache();
  virtual MStatus setDoNotWrite(bool flag);
  virtual bool doNotWrite(MStatus* ReturnStatus = nullptr) const;
  OPENMAYA_DEPRECATED(2019, "Override schedulingType() to set thread safety instead.")
  virtual void setMPSafe(bool flag);
  // The context has no default here, so forceCache() keeps selecting the overload without
  // parameters.
  OPENMAYA_DEPRECATED(2018, "Use forceCache() to get the data block of the current evaluation context.")
  virtual MDataBlock forceCache(const MDGContext& ctx);

 public:
  // The context forms sit last in the table from 20240000 on.
  OPENMAYA_DEPRECATED(2018, "Use getInternalValue(const MPlug&, MDataHandle&) instead.")
  virtual bool getInternalValueInContext(const MPlug& plug, MDataHandle& dataHandle, MDGContext& ctx);
  // Public access is reopened for these forms because the section before them is protected, while
  // older levels declare them public.
  OPENMAYA_DEPRECATED(2018, "Use setInternalValue(const MPlug&, const MDataHandle&) instead.")
  virtual bool setInternalValueInContext(const MPlug& plug, const MDataHandle& dataHandle, MDGContext& ctx);
  OPENMAYA_DEPRECATED(2018, "Use internalArrayCount(const MPlug&) instead.")
  virtual int internalArrayCount(const MPlug& plug, const MDGContext& ctx) const;
#else
  // The default binds a non-const reference, so it has to name a lasting object such as fsNormal;
  // a temporary would not compile.
  virtual MDataBlock forceCache(MDGContext& ctx = MDGContext::fsNormal);
  virtual void setMPSafe(bool flag);
  virtual MStatus setDoNotWrite(bool flag);
  virtual bool doNotWrite(MStatus* ReturnStatus = nullptr) const;
#endif

 private:
  friend class quilhost_detail::NodeRecord;
  friend class quilhost::HostAccess;
  // Null until the host side fills it in. Being private, it can be set only by this class and its
  // two friends.
  quilhost_detail::NodeRecord* record_ = nullptr;
  bool doNotWrite_ = false;
};

QUIL_API_NAMESPACE_CLOSE
