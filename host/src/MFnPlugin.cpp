/*
 * Lets a plug-in describe itself and add or remove its node types and commands. Descriptive
 * strings are stored on the PluginObject behind object_, while types and commands go into the
 * shared lists of hostState(), where other host code finds them. Registering a node runs its
 * initialize function with host.initializing pointing at the new type, and takes the type back out
 * if that function fails. A type can be removed only once no nodes of it are alive.
 */
#include <maya/MFnPlugin.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::hostState;
using quilhost_detail::NodeType;
using quilhost_detail::PluginObject;

namespace {
PluginObject* pluginOf(const MObject& object) { return dynamic_cast<PluginObject*>(HostAccess::impl(object).get()); }

}  // namespace

MFnPlugin::MFnPlugin() = default;

MFnPlugin::MFnPlugin(MObject& object, const char* vendor, const char* version, const char* requiredApiVersion,
                     MStatus* ReturnStatus) {
  PluginObject* plugin = pluginOf(object);
  // With a wrong object object_ stays unset, so the getters later report kInvalidParameter.
  if (!plugin) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return;
  }
  object_ = object;
  // Null strings become empty, as a std::string must not be built from a null pointer. Every
  // construction overwrites these three fields, while identities gains one entry each time and so
  // keeps the earlier values.
  plugin->vendor = vendor ? vendor : "";
  plugin->version = version ? version : "";
  plugin->requiredApiVersion = requiredApiVersion ? requiredApiVersion : "";
  plugin->identities.push_back({plugin->vendor, plugin->version, plugin->requiredApiVersion});
  report(ReturnStatus, MStatus::kSuccess);
}

MFnPlugin::~MFnPlugin() = default;

MString MFnPlugin::vendor(MStatus* ReturnStatus) const {
  PluginObject* p = pluginOf(object_);
  report(ReturnStatus, p ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return p ? MString(p->vendor.c_str()) : MString();
}

MString MFnPlugin::version(MStatus* ReturnStatus) const {
  PluginObject* p = pluginOf(object_);
  report(ReturnStatus, p ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return p ? MString(p->version.c_str()) : MString();
}

MString MFnPlugin::apiVersion(MStatus* ReturnStatus) const {
  PluginObject* p = pluginOf(object_);
  report(ReturnStatus, p ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return p ? MString(p->requiredApiVersion.c_str()) : MString();
}

MStatus MFnPlugin::registerNode(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                                MInitializeFunction initFunction, MPxNode::Type type, const MString* classification) {
  auto& host = hostState();
  if (quilhost_detail::shouldFail(quilhost::HostCall::RegisterNode)) return MStatus::kFailure;
  if (!creatorFunction || !initFunction || typeName.length() == 0) return MStatus::kInvalidParameter;
  // Neither the id nor the name may be in use already; a clash with either is kFailure, while
  // unusable arguments are kInvalidParameter.
  if (host.typeById(typeId.id()) || host.typeByName(typeName.asChar())) return MStatus::kFailure;
  // Refuses a registration made from inside another type's initialize function. There is one
  // initializing slot, and the rollback below expects the new type to be last in the list.
  if (host.initializing) return MStatus::kFailure;

  auto nodeType = std::make_unique<NodeType>();
  nodeType->name = typeName.asChar();
  nodeType->id = typeId.id();
  nodeType->creator = creatorFunction;
  nodeType->initialize = initFunction;
  nodeType->kind = type;
  // Kept apart from the text so that a classification that was passed but empty differs from none.
  nodeType->classified = classification != nullptr;
  if (classification) nodeType->classification = classification->asChar();
  nodeType->module = pluginOf(object_);
  if (type == MPxNode::kDeformerNode) {
    // The inherited deformer attributes are added before initFunction runs, so it can refer to
    // them. Nothing is in the host's list yet, so failing here needs no cleanup.
    if (!host.addDeformerAttributes) return MStatus::kFailure;
    host.addDeformerAttributes(*nodeType);
  }
  // The raw pointer stays valid after the move and when the vector grows, because only the
  // unique_ptr moves, not the NodeType.
  NodeType* registered = nodeType.get();
  host.types.push_back(std::move(nodeType));
  host.initializing = registered;
  MStatus s = initFunction();
  // Cleared before the status is looked at, otherwise a failed initialize would block all later
  // registrations.
  host.initializing = nullptr;
  if (!s) {
    host.types.pop_back();
    return s;
  }
  return MStatus::kSuccess;
}

MStatus MFnPlugin::deregisterNode(const MTypeId& typeId) {
  auto& host = hostState();
  if (quilhost_detail::shouldFail(quilhost::HostCall::DeregisterNode)) return MStatus::kFailure;
  auto it = std::find_if(host.types.begin(), host.types.end(),
                         [&](const std::unique_ptr<NodeType>& t) { return t->id == typeId.id(); });
  // An unknown id is kInvalidParameter; a known type still in use is kFailure, so a caller can
  // delete the nodes and try again.
  if (it == host.types.end()) return MStatus::kInvalidParameter;
  // The host keeps a type while nodes of it exist.
  if ((*it)->liveNodes > 0) return MStatus::kFailure;
  host.types.erase(it);
  return MStatus::kSuccess;
}

MStatus MFnPlugin::registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                                   MCreateSyntaxFunction createSyntaxFunction) {
  auto& host = hostState();
  const std::string name = commandName.asChar();
  if (!creatorFunction || name.empty()) return MStatus::kInvalidParameter;
  // A taken name is refused, not replaced. createSyntaxFunction is stored unchecked and may be
  // null.
  if (host.command(name)) return MStatus::kFailure;
  host.commands.push_back({name, creatorFunction, createSyntaxFunction, pluginOf(object_)});
  return MStatus::kSuccess;
}

MStatus MFnPlugin::deregisterCommand(const MString& commandName) {
  auto& list = hostState().commands;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const quilhost_detail::CommandType& c) { return c.name == commandName.asChar(); });
  if (it == list.end()) return MStatus::kInvalidParameter;
  list.erase(it);
  return MStatus::kSuccess;
}

namespace {
// A module's name: its file's, without folder or extension, unless renamed.
std::string moduleName(const PluginObject& p) {
  if (!p.name.empty()) return p.name;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  // "build/rig.v2.so" becomes "rig.v2.so" and then "rig.v2", as only the last extension goes; a
  // name without a dot stays whole.
  std::string n = p.path.substr(p.path.find_last_of('/') + 1);
  return n.substr(0, n.find_last_of('.'));
}
}  // namespace

MString MFnPlugin::name(MStatus* ReturnStatus) const {
  PluginObject* p = pluginOf(object_);
  report(ReturnStatus, p ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return p ? MString(moduleName(*p).c_str()) : MString();
}

MString MFnPlugin::loadPath(MStatus* ReturnStatus) const {
  PluginObject* p = pluginOf(object_);
  report(ReturnStatus, p ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!p) return MString();
  const size_t slash = p->path.find_last_of('/');
  // "build/rig.so" gives "build", and a bare file name gives ".". The temporary string from substr
  // lives until the MString has been built from it.
  return MString(slash == std::string::npos ? "." : p->path.substr(0, slash).c_str());
}

MStatus MFnPlugin::setName(const MString& newName, bool) {
  PluginObject* p = pluginOf(object_);
  // An empty name is refused because moduleName takes an empty name to mean not renamed. Renaming
  // leaves path, and so loadPath, unchanged.
  if (!p || newName.length() == 0) return MStatus::kInvalidParameter;
  p->name = newName.asChar();
  return MStatus::kSuccess;
}

MStatus MFnPlugin::setVersion(const MString& newVersion) {
  PluginObject* p = pluginOf(object_);
  if (!p) return MStatus::kInvalidParameter;
  p->version = newVersion.asChar();
  return MStatus::kSuccess;
}

MObject MFnPlugin::findPlugin(const MString& pluginName) {
  auto& host = hostState();
  // findPlugin is a hook that may be unset; the result is then a null object.
  return host.findPlugin ? host.findPlugin(pluginName.asChar()) : MObject();
}

bool MFnPlugin::isNodeRegistered(const MString& typeName) { return hostState().typeByName(typeName.asChar()); }

namespace quilhost_detail {
// Gives other host sources access to moduleName, which is local to this one.
std::string pluginName(const PluginObject& plugin) { return moduleName(plugin); }
}  // namespace quilhost_detail
