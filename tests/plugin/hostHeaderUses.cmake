# Uses of the host API in plug-in code, each as a whole source file, and whether
# the host's own headers accept it. The stand-in's headers must refuse what the
# host's refuse: each "refused" use is one that a stand-in more lenient than the host would accept.
#
# quil_use(Name refused|accepted|deprecated code)
# quil_use_levels(Name first last refused|accepted|deprecated code): at the levels from first to last only.

# Members and constructors that exist in the stand-in only.
quil_use(StringHasNoStdStringAccessor refused [[
#include <maya/MString.h>
void f() { MString s; (void)s.str(); }
]])
quil_use(ArrayHasNoStorageAccessor refused [[
#include <maya/MIntArray.h>
void f(MIntArray& a) { (void)a.storage(); }
]])
quil_use(ObjectIsNotMadeFromAPointer refused [[
#include <maya/MObject.h>
void f() { MObject o{std::shared_ptr<quilhost_detail::HostObject>()}; }
]])
quil_use(ObjectHasNoImplAccessor refused [[
#include <maya/MObject.h>
void f(const MObject& o) { (void)o.impl(); }
]])
quil_use(GeometryIteratorTakesNoMemberList refused [[
#include <maya/MItGeometry.h>
void f(MObject& g) { int members[1] = {0}; MItGeometry it(g, members, 1); }
]])
quil_use(SelectionListIsNotMadeFromVertices refused [[
#include <vector>
#include <maya/MSelectionList.h>
void f() { MSelectionList list(std::vector<int>{1, 2}); }
]])
quil_use(SelectionListHasNoVertexAccessor refused [[
#include <maya/MSelectionList.h>
void f(const MSelectionList& list) { (void)list.vertices(); }
]])
quil_use(DataHandleHasNoIsNull refused [[
#include <maya/MDataHandle.h>
void f(const MDataHandle& h) { (void)h.isNull(); }
]])
quil_use(DataBlockHasNoDefaultConstructor refused [[
#include <maya/MDataBlock.h>
void f() { MDataBlock block; (void)block; }
]])
quil_use(DataBlockHasNoRecordAccessor refused [[
#include <maya/MDataBlock.h>
void f(MDataBlock& block) { (void)block.record(); }
]])
quil_use(DataBlockHasNoPaintedWeights refused [[
#include <maya/MDataBlock.h>
void f(MDataBlock& block) { (void)block.paintedWeights(0); }
]])
quil_use(ArrayDataHandleHasNoPublicDefaultConstructor refused [[
#include <maya/MArrayDataHandle.h>
void f() { MArrayDataHandle h; (void)h; }
]])

# Const where the host has none.
quil_use(ConstListGivesElementsByValue refused [[
#include <maya/MIntArray.h>
const int* f(const MIntArray& a) { return &a[0]; }
]])
quil_use(NullObjectIsNotConst refused [[
#include <type_traits>
#include <maya/MObject.h>
static_assert(std::is_const_v<decltype(MObject::kNullObj)>);
]])
quil_use(DataOfConstHandle refused [[
#include <maya/MDataHandle.h>
void f(const MDataHandle& h) { (void)h.data(); }
]])
quil_use(ElementCountOfConstArrayHandle refused [[
#include <maya/MArrayDataHandle.h>
void f(const MArrayDataHandle& h) { (void)h.elementCount(); }
]])
quil_use(ElementIndexOfConstArrayHandle refused [[
#include <maya/MArrayDataHandle.h>
void f(const MArrayDataHandle& h) { (void)h.elementIndex(); }
]])
quil_use(IsDoneOfConstVertexIterator refused [[
#include <maya/MItMeshVertex.h>
void f(const MItMeshVertex& it) { (void)it.isDone(); }
]])
quil_use(IndexOfConstVertexIterator refused [[
#include <maya/MItMeshVertex.h>
void f(const MItMeshVertex& it) { (void)it.index(); }
]])
quil_use(SetPointsFromConstPoints refused [[
#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>
void f(MFnMesh& fn, const MPointArray& points) { fn.setPoints(points); }
]])

# Function sets are neither copied nor addressed.
quil_use(MeshFunctionSetIsNotCopied refused [[
#include <maya/MFnMesh.h>
void f(MObject& obj) { MFnMesh a(obj); MFnMesh b(a); }
]])
quil_use(MeshFunctionSetIsNotAddressed refused [[
#include <maya/MFnMesh.h>
void f() { MFnMesh fn; MFnMesh* p = &fn; (void)p; }
]])
quil_use(AttributeFunctionSetIsNotAssigned refused [[
#include <maya/MFnAttribute.h>
void f(MFnAttribute& a, MFnAttribute& b) { a = b; }
]])
quil_use(NumericAttributeFunctionSetIsNotCopied refused [[
#include <maya/MFnNumericAttribute.h>
void f(MFnNumericAttribute& a) { MFnNumericAttribute b(a); }
]])
quil_use(TypedAttributeFunctionSetIsNotAddressed refused [[
#include <maya/MFnTypedAttribute.h>
void f() { MFnTypedAttribute fn; (void)&fn; }
]])
quil_use(PluginFunctionSetIsNotCopied refused [[
#define MNoVersionString
#include <maya/MFnPlugin.h>
void f(MFnPlugin& a) { MFnPlugin b(a); }
]])

# The node's protected operations.
quil_use(ForceCacheIsProtected refused [[
#include <maya/MPxNode.h>
void f(MPxNode& node) { (void)node.forceCache(); }
]])
quil_use(SetMPSafeIsProtected refused [[
#include <maya/MPxNode.h>
void f(MPxNode& node) { node.setMPSafe(true); }
]])
quil_use(SetDoNotWriteIsProtected refused [[
#include <maya/MPxNode.h>
void f(MPxNode& node) { node.setDoNotWrite(true); }
]])
quil_use(DoNotWriteIsProtected refused [[
#include <maya/MPxNode.h>
void f(const MPxNode& node) { (void)node.doNotWrite(); }
]])
quil_use(PostEvaluationTypeIsAnUnsignedInt refused [[
#include <maya/MPxNode.h>
void g(unsigned int) {}
void g(MPxNode::PostEvaluationType) {}
]])

# Classes a header only names: the plug-in includes their own headers.
quil_use(NodeHeaderOnlyNamesPlugArray refused [[
#include <maya/MPxNode.h>
void f() { MPlugArray a; }
]])
quil_use(NodeHeaderOnlyNamesStringArray refused [[
#include <maya/MPxNode.h>
void f() { MStringArray a; }
]])
quil_use(NodeHeaderOnlyNamesEvaluationNode refused [[
#include <maya/MPxNode.h>
unsigned long f() { return sizeof(MEvaluationNode); }
]])
quil_use(NodeHeaderOnlyNamesArrayDataBuilder refused [[
#include <maya/MPxNode.h>
void f(MArrayDataBuilder& b) { b.addLast(); }
]])
quil_use(DeformerHeaderOnlyNamesGeometryIterator refused [[
#include <maya/MPxDeformerNode.h>
void f(MItGeometry& it) { it.next(); }
]])
quil_use(DeformerHeaderOnlyNamesMatrix refused [[
#include <maya/MPxDeformerNode.h>
void f() { MMatrix m; (void)m; }
]])
quil_use(DeformerHeaderOnlyNamesPoint refused [[
#include <maya/MPxDeformerNode.h>
void f() { MPoint p; (void)p; }
]])
quil_use(MeshHeaderOnlyNamesPointArray refused [[
#include <maya/MFnMesh.h>
void f() { MPointArray a; }
]])
quil_use(MeshHeaderOnlyNamesFloatArray refused [[
#include <maya/MFnMesh.h>
void f() { MFloatArray a; }
]])
quil_use(ArrayHandleHeaderOnlyNamesBuilder refused [[
#include <maya/MArrayDataHandle.h>
void f(MArrayDataHandle& h) { MArrayDataBuilder b = h.builder(); }
]])
quil_use(AttributeHeaderOnlyNamesString refused [[
#include <maya/MFnAttribute.h>
void f() { MString s("x"); }
]])
quil_use(GeometryIteratorHeaderOnlyNamesPoint refused [[
#include <maya/MItGeometry.h>
void f(MItGeometry& it) { MPoint p = it.position(); (void)p; }
]])
quil_use(PlugHeaderDefinesNoPlugArray refused [[
#include <maya/MPlug.h>
void f() { MPlugArray a; }
]])
quil_use(PlugHeaderOnlyNamesString refused [[
#include <maya/MPlug.h>
void f() { MString s("x"); }
]])
quil_use(ContentInfoHeaderDefinesNoLocationTable refused [[
#include <maya/MExternalContentInfoTable.h>
struct Table : MExternalContentLocationTable {};
]])

# Classes, not namespaces, and the host's values.
quil_use(SpaceIsNoNamespace refused [[
#include <maya/MTypes.h>
using namespace MSpace;
]])
quil_use(FnIsNoNamespace refused [[
#include <maya/MFn.h>
using namespace MFn;
]])
quil_use(DataHasNoUInt64Array refused [[
#include <maya/MFnData.h>
int f() { return MFnData::kUInt64Array; }
]])
quil_use(TypedAttributeTakesItsDefaultByValue refused [[
#include <maya/MFnTypedAttribute.h>
#include <maya/MString.h>
auto p = static_cast<MObject (MFnTypedAttribute::*)(const MString&, const MString&, MFnData::Type, const MObject&,
                                                    MStatus*)>(&MFnTypedAttribute::create);
]])
quil_use(ApiVersionIsWritable refused [[
#include <maya/MFnPlugin.h>
extern "C" const char MApiVersion[];
]])

# From 20240000 on the classes live in a namespace: a global declaration of one conflicts.
quil_use_levels(GlobalClassDeclarationConflicts 20240000 99999999 refused [[
class MObject;
#include <maya/MObject.h>
]])
quil_use_levels(GlobalClassDeclarationBelowTheNamespaceLevels 0 20239999 accepted [[
class MObject;
#include <maya/MObject.h>
MObject* p = nullptr;
]])
quil_use_levels(EntryPointsWithCLinkage 20240000 99999999 refused [[
#define MNoVersionString
#include <maya/MFnPlugin.h>
extern "C" MStatus initializePlugin(MObject obj);
]])

# Reading a plug in a named context, deprecated from 20240000 on.
quil_use_levels(PlugValueInAContext 20240000 99999999 deprecated [[
#include <maya/MPlug.h>
MStatus f(const MPlug& p, MDGContext& ctx) { int v = 0; return p.getValue(v, ctx); }
]])
quil_use(PlugValueInTheCurrentContext accepted [[
#include <maya/MPlug.h>
MStatus f(const MPlug& p) { int v = 0; return p.getValue(v); }
]])

# What the host's headers give plug-in code, all in one source: it must build,
# which also shows that the snippets above see the headers at all.
quil_use(HostFormsCompile accepted [[
#include <maya/MArrayDataHandle.h>
#include <maya/MComputation.h>
#include <maya/MDataHandle.h>
#include <maya/MExternalContentLocationTable.h>
#include <maya/MFnPlugin.h>
#include <maya/MItGeometry.h>
#include <maya/MItMeshVertex.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>
MStatus checked(MStatus s) {
  bool ok = s;
  (void)ok;
  CHECK_MSTATUS(s);
  CHECK_MSTATUS_AND_RETURN_IT(s);
  CHECK_MSTATUS_AND_RETURN(s, MS::kFailure);
  return MFAIL(s) ? MS::kFailure : MS::kSuccess;
}
MObject& null() { return MObject::kNullObj; }
void uses(MObject& obj, const MItMeshVertex& vertex, MComputation& c, MItGeometry& it, MDataHandle& h, const MPlug& p) {
  MFnPlugin plugin = {obj, "vendor"};
  MTypeId id(0x7f0, 1);
  MIntArray uvs;
  vertex.getUVIndices(uvs);
  MStatus s;
  (void)c.progress(&s);
  (void)it.exactCount();
  MArrayDataHandle array(h);
  (void)h.child(p);
  MString text = "a" + MString("b", 1);
  MPlugArray plugs;
  (void)MPxNode::frozen;
  (void)id;
}
PLUGIN_EXPORT int exported = 0;
]])

# Commands, plugs, modifiers and selections: what the host's headers refuse.
quil_use_from(GlobalForwardDeclarationOfAHostClass 20240000 refused [[
class MArgList;
#include <maya/MArgList.h>
void f(const MArgList&) {}
]])
quil_use(ModifierIsNotCopied refused [[
#include <maya/MDGModifier.h>
void f(MDGModifier& mod) { MDGModifier copy(mod); }
]])
quil_use(ModifierIsNotAssigned refused [[
#include <maya/MDGModifier.h>
void f(MDGModifier& a, MDGModifier& b) { a = b; }
]])
quil_use(DependencyNodeFunctionSetIsNotCopied refused [[
#include <maya/MFnDependencyNode.h>
void f(MFnDependencyNode& fn) { MFnDependencyNode copy(fn); }
]])
quil_use(SetFunctionSetIsNotCopied refused [[
#include <maya/MFnSet.h>
void f(MFnSet& s) { MFnSet s2 = s; }
]])
quil_use(GeometryFilterFunctionSetIsNotCopied refused [[
#include <maya/MFnGeometryFilter.h>
void f(MFnGeometryFilter& fn) { MFnGeometryFilter copy(fn); }
]])
quil_use(ComponentFunctionSetIsNotAddressed refused [[
#include <maya/MFnSingleIndexedComponent.h>
void f() { MFnSingleIndexedComponent fn; (void)&fn; }
]])
quil_use(ExistingIndicesOfAConstPlug refused [[
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
void f(const MPlug& plug) { MIntArray indices; plug.getExistingArrayAttributeIndices(indices); }
]])
quil_use(IsDoneOfAConstSelectionIterator refused [[
#include <maya/MItSelectionList.h>
bool f(const MItSelectionList& it) { return it.isDone(); }
]])
quil_use(NewPlugValueFromATemporaryObject refused [[
#include <maya/MDGModifier.h>
#include <maya/MPlug.h>
void f(MDGModifier& mod, const MPlug& plug) { mod.newPlugValue(plug, MObject()); }
]])
quil_use(PluginFunctionSetOnAConstModule refused [[
#define MNoVersionString
#include <maya/MFnPlugin.h>
void f() { MFnPlugin p(MFnPlugin::findPlugin("x")); }
]])
quil_use(DagPathIsNotMadeFromAnObject refused [[
#include <maya/MDagPath.h>
void f(const MObject& obj) { MDagPath p(obj); }
]])
quil_use(SetHasNoMemberCount refused [[
#include <maya/MFnSet.h>
void f(MFnSet& set) { (void)set.memberCount(); }
]])
quil_use(SelectionListTakesNoMergeFlagAfterAPath refused [[
#include <maya/MDagPath.h>
#include <maya/MSelectionList.h>
void f(MSelectionList& list, const MDagPath& path) { list.add(path, true); }
]])
quil_use(GlobalHasNoActiveSelectionList refused [[
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>
void f(MSelectionList& list) { MGlobal::activeSelectionList(list); }
]])
quil_use(ArgumentHeadersOnlyNameTheirTypes refused [[
#include <maya/MArgDatabase.h>
void f(const MArgDatabase& args) { MSelectionList list; args.getObjects(list); }
]])
quil_use(CommandHeaderOnlyNamesArgList refused [[
#include <maya/MPxCommand.h>
void f() { MArgList args; }
]])
quil_use_below(PlugReadTakesAContextFirst 20240000 refused [[
#include <maya/MPlug.h>
int f(const MPlug& plug) { MStatus s; return plug.asInt(&s); }
]])
quil_use_below(PlugHasNoSourceBefore2024 20240000 refused [[
#include <maya/MPlug.h>
MPlug f(const MPlug& plug) { MStatus s; return plug.source(&s); }
]])
quil_use_below(ObjectArrayHasNoRangeForBefore2024 20240000 refused [[
#include <maya/MObjectArray.h>
void f(const MObjectArray& a) { for (const MObject& o : a) (void)o; }
]])

# A command written with the portable forms, as the host's headers take it.
quil_use(CommandFormsCompile accepted [[
#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MDagPath.h>
#include <maya/MDGModifier.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnGeometryFilter.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnSet.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MItSelectionList.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxCommand.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
class Cmd : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override {
    MArgDatabase argData(syntax(), args);
    MString name;
    if (argData.isFlagSet("-name")) argData.getFlagArgument("-name", 0, name);
    MSelectionList list;
    argData.getObjects(list);
    MObject node;
    list.getDependNode(0, node);
    MFnDependencyNode fn(node);
    MPlug plug = fn.findPlug("envelope", true);
    mod.newPlugValueFloat(plug, plug.asFloat());
    MPlugArray sources;
    plug.connectedTo(sources, true, false);
    MIntArray indices;
    MPlug input = fn.findPlug("input", true);
    input.getExistingArrayAttributeIndices(indices);
    MFnMesh mesh(fn.findPlug("outputGeometry", true).elementByLogicalIndex(0).asMObject());
    MFnGeometryFilter filter(node);
    MObjectArray shapes;
    filter.getInputGeometry(shapes);
    MDagPath path;
    filter.getPathAtIndex(filter.indexForOutputConnection(0), path);
    MFnSet set(filter.deformerSet());
    MSelectionList members;
    set.getMembers(members, true);
    MObject component;
    members.getDagPath(0, path, component);
    MFnSingleIndexedComponent vertices(component);
    (void)vertices.isComplete();
    for (MItSelectionList it(list); !it.isDone(); it.next()) it.getDependNode(node);
    MGlobal::getActiveSelectionList(list);
    int loaded = 0;
    MGlobal::executeCommand("pluginInfo -query -loaded x", loaded);
    MStringArray names;
    MGlobal::executeCommand("loadPlugin -quiet x", names);
    setResult(loaded);
    appendToResult(name);
    return redoIt();
  }
  MStatus redoIt() override { return mod.doIt(); }
  MStatus undoIt() override { return mod.undoIt(); }
  bool isUndoable() const override { return true; }
  static void* creator() { return new Cmd; }
  static MSyntax newSyntax() {
    MSyntax syntax;
    syntax.addFlag("-na", "-name", MSyntax::kString);
    syntax.enableQuery(true);
    syntax.useSelectionAsDefault(true);
    syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
    return syntax;
  }
  MDGModifier mod;
};
MStatus reg(MObject& obj) {
  MFnPlugin plugin(obj);
  return plugin.registerCommand("cmd", Cmd::creator, Cmd::newSyntax);
}
]])
