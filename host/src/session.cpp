#include <quilhost/session.h>
#include <quilhost/hostAccess.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include <maya/MGlobal.h>
#include <maya/MMatrix.h>
#include <maya/MPlug.h>
#include <maya/MPxDeformerNode.h>
#include <maya/MSelectionList.h>
#include <maya/MTypes.h>

#include "common/quoteToken.h"

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/meshConvert.h"
#include "host/src/moduleEntries.h"
#include "host/src/moduleVersion.h"
#include "host/src/streamTee.h"

using quilhost::HostAccess;

using quilhost_detail::ArrayValue;
using quilhost_detail::Attribute;
using quilhost_detail::hostState;
using quilhost_detail::NodeRecord;
using quilhost_detail::Value;

namespace quilhost {

namespace {
bool sessionLive = false;

// The record of a live node: a deleted node's object still names its record, which no longer has a node.
NodeRecord* recordOf(const MObject& node) {
  auto* rec = dynamic_cast<NodeRecord*>(HostAccess::impl(node).get());
  return rec && rec->user ? rec : nullptr;
}

// Finds an attribute that has a value of its own in the record. A name the type knows but gives no
// index, such as that of a nested child, is refused, because callers go on to read
// rec->valueOf(a). A null record is accepted, which lets callers pass the result of recordOf
// unchecked.
const Attribute* topAttribute(const NodeRecord* rec, const std::string& name) {
  if (!rec) return nullptr;
  const Attribute* a = rec->type->find(name);
  if (!a || rec->type->indexOf(a) < 0) return nullptr;
  return a;
}

// Null covers a dead node, an unknown name, a single value and an array that is not numeric, so
// the element methods report all of these as one failure.
ArrayValue* numericArray(NodeRecord* rec, const std::string& name) {
  const Attribute* a = topAttribute(rec, name);
  if (!a || !a->array || a->kind != Attribute::Kind::Numeric) return nullptr;
  return rec->valueOf(a)->array.get();
}

Value* inputElement(NodeRecord* rec, unsigned int multiIndex) {
  auto* input = static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::input).get());
  Value* v = input ? rec->valueOf(input) : nullptr;
  if (!v || !v->array || !v->array->has(multiIndex)) return nullptr;
  return &v->array->values[multiIndex];
}

ArrayValue* outputArray(NodeRecord* rec) {
  auto* output = static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::outputGeom).get());
  Value* v = output ? rec->valueOf(output) : nullptr;
  return v ? v->array.get() : nullptr;
}
}  // namespace

struct Session::Impl {
  struct Module {
    std::string path;
    void* handle = nullptr;
    MObject plugin;
  };
  std::vector<Module> modules;
  std::map<std::string, int> nameCounters;
  std::map<std::string, std::shared_ptr<quilhost_detail::PluginObject>> pluginObjects;  // by path, also unloaded
  std::string moduleFolder = ".";
  std::unique_ptr<quilhost_detail::TeeBuffer> teeOut;
  std::unique_ptr<quilhost_detail::TeeBuffer> teeErr;
};

Session::Session() : impl_(std::make_unique<Impl>()) {
  sessionLive = true;
  auto& host = hostState();
  host.loadPlugin = [this](const std::string& name, bool quiet, std::string& loaded, std::string& error) {
    return loadByName(name, quiet, loaded, error);
  };
  host.pluginLoaded = [this](const std::string& name) { return !findModule(name).isNull(); };
  host.findPlugin = [this](const std::string& name) { return findModule(name); };
  // Reading a deformer's output evaluates it, so that it reflects its inputs now.
  host.evaluateOutput = [this](NodeRecord* rec, unsigned int multiIndex) {
    return evaluate(HostAccess::object(rec->shared_from_this()), multiIndex);
  };
  impl_->teeOut = std::make_unique<quilhost_detail::TeeBuffer>(std::cout, HostEvent::Kind::Stdout);
  impl_->teeErr = std::make_unique<quilhost_detail::TeeBuffer>(std::cerr, HostEvent::Kind::Stderr);
}

void Session::forwardStandardOutput(bool forward) { impl_->teeOut->setForwarding(forward); }

Session::~Session() {
  auto& host = hostState();
  // Commands kept for undo are the modules' objects: they go before the modules do.
  host.undoQueue.clear();
  host.undoNext = 0;
  host.activeSelection.clear();
  while (!host.nodes.empty()) deleteNode(HostAccess::object(host.nodes.back()));
  host.failures.clear();
  std::string ignored;
  while (!impl_->modules.empty()) {
    std::string path = impl_->modules.back().path;
    if (!unloadModule(path, ignored)) {
      // A module that refuses to unload is still closed with the session.
      dlclose(impl_->modules.back().handle);
      impl_->modules.pop_back();
    }
  }
  host.types.clear();
  host.commands.clear();
  host.connections.clear();
  host.result.clear();
  host.loadPlugin = nullptr;
  host.pluginLoaded = nullptr;
  host.evaluateOutput = nullptr;
  host.findPlugin = nullptr;
  impl_->teeOut.reset();
  impl_->teeErr.reset();
  host.listeners.clear();
  sessionLive = false;
}

#define QUIL_LEVEL_TEXT2(level) #level
#define QUIL_LEVEL_TEXT(level) QUIL_LEVEL_TEXT2(level)
const char* Session::apiLevel() { return QUIL_LEVEL_TEXT(MAYA_API_VERSION); }

bool Session::loadModule(const std::string& path, std::string& error) {
  for (const auto& m : impl_->modules) {
    if (m.path == path) {
      error = "module already loaded: " + path;
      return false;
    }
  }
  // A module of another level cannot even be linked against this host's libraries: read its level first.
  std::string level;
  if (!quilhost_detail::readModuleApiVersion(path, level, error)) return false;
  if (level != apiLevel()) {
    error = "module " + path + " is built for host API level " + quil::common::quoteToken(level) +
            ", this host is at level " + apiLevel();
    return false;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "cannot load module " + path + ": " + (why ? why : "unknown error");
    return false;
  }
  auto* version = static_cast<const char*>(dlsym(handle, "MApiVersion"));
  using Entry = MStatus (*)(MObject);
  auto init = reinterpret_cast<Entry>(dlsym(handle, quilhost_detail::kInitializeEntry));
  auto uninit = reinterpret_cast<Entry>(dlsym(handle, quilhost_detail::kUninitializeEntry));
  const bool hasSignature = *quilhost_detail::kSignatureItem == '\0' || dlsym(handle, quilhost_detail::kSignatureItem);
  if (!version || !init || !uninit || !hasSignature) {
    dlclose(handle);
    error = std::string("not a plug-in module (missing MApiVersion, initializePlugin or uninitializePlugin") +
            (*quilhost_detail::kSignatureItem != '\0' ? std::string(" or ") + quilhost_detail::kSignatureItem : "") +
            "): " + path;
    return false;
  }
  if (std::strcmp(version, apiLevel()) != 0) {
    dlclose(handle);
    error = "module " + path + " changed its API level while loading";
    return false;
  }
  auto plugin = std::make_shared<quilhost_detail::PluginObject>();
  plugin->path = path;
  impl_->pluginObjects[path] = plugin;
  MObject object = HostAccess::object(plugin);
  lastEntryStatus_ = init(object);
  if (!lastEntryStatus_) {
    // The host unloads a module whose initialization failed.
    dlclose(handle);
    error = "initializePlugin of " + path + " failed: " + lastEntryStatus_.errorString().asChar();
    return false;
  }
  impl_->modules.push_back({path, handle, object});
  return true;
}

bool Session::unloadModule(const std::string& path, std::string& error) {
  auto it =
      std::find_if(impl_->modules.begin(), impl_->modules.end(), [&](const Impl::Module& m) { return m.path == path; });
  if (it == impl_->modules.end()) {
    error = "module not loaded: " + path;
    return false;
  }
  using Entry = MStatus (*)(MObject);
  auto uninit = reinterpret_cast<Entry>(dlsym(it->handle, quilhost_detail::kUninitializeEntry));
  // The host forgets what can be undone before a module goes: those commands are the module's.
  auto& host = hostState();
  host.undoQueue.clear();
  host.undoNext = 0;
  lastEntryStatus_ = uninit(it->plugin);
  if (!lastEntryStatus_) {
    error = "uninitializePlugin of " + path + " failed: " + lastEntryStatus_.errorString().asChar();
    return false;
  }
  // Commands the module left registered cannot outlive its code.
  const void* module = HostAccess::impl(it->plugin).get();
  host.commands.erase(std::remove_if(host.commands.begin(), host.commands.end(),
                                     [&](const quilhost_detail::CommandType& c) { return c.module == module; }),
                      host.commands.end());
  dlclose(it->handle);
  impl_->modules.erase(it);
  return true;
}

void Session::setModuleFolder(const std::string& folder) { impl_->moduleFolder = folder; }

MObject Session::findModule(const std::string& name) const {
  for (const auto& m : impl_->modules) {
    auto* p = static_cast<quilhost_detail::PluginObject*>(HostAccess::impl(m.plugin).get());
    if (m.path == name || quilhost_detail::pluginName(*p) == name) return m.plugin;
  }
  return MObject();
}

bool Session::loadByName(const std::string& name, bool quiet, std::string& loaded, std::string& error) {
  // A bare name is a module in the session's folder; a name without an extension takes ".so".
  std::string path = name.find('/') == std::string::npos ? impl_->moduleFolder + "/" + name : name;
  if (path.substr(path.find_last_of('/') + 1).find('.') == std::string::npos) path += ".so";
  MObject already = findModule(name).isNull() ? findModule(path) : findModule(name);
  if (!already.isNull()) {
    loaded = quilhost_detail::pluginName(*static_cast<quilhost_detail::PluginObject*>(HostAccess::impl(already).get()));
    if (!quiet) MGlobal::displayWarning(MString(("Plug-in \"" + loaded + "\" is already loaded.").c_str()));
    return true;
  }
  if (!loadModule(path, error)) return false;
  loaded = quilhost_detail::pluginName(
      *static_cast<quilhost_detail::PluginObject*>(HostAccess::impl(impl_->modules.back().plugin).get()));
  return true;
}

MStatus Session::undo() {
  auto& host = hostState();
  if (host.undoNext == 0) return MStatus::kNotFound;
  return host.undoQueue[--host.undoNext]->undoIt();
}

MStatus Session::redo() {
  auto& host = hostState();
  if (host.undoNext == host.undoQueue.size()) return MStatus::kNotFound;
  return host.undoQueue[host.undoNext++]->redoIt();
}

size_t Session::undoableCount() const { return hostState().undoNext; }
size_t Session::redoableCount() const { return hostState().undoQueue.size() - hostState().undoNext; }

MObject Session::pluginObject(const std::string& name) {
  auto plugin = std::make_shared<quilhost_detail::PluginObject>();
  plugin->path = name;
  return HostAccess::object(plugin);
}

// Answers for unloaded modules too, since unloadModule leaves the entry in place. A path that was
// never loaded gives an empty list, as does a plug-in that recorded no identities.
std::vector<std::vector<std::string>> Session::pluginIdentities(const std::string& path) const {
  auto it = impl_->pluginObjects.find(path);
  return it == impl_->pluginObjects.end() ? std::vector<std::vector<std::string>>() : it->second->identities;
}

bool Session::typeRegistration(const std::string& typeName, TypeRegistration& out) const {
  const quilhost_detail::NodeType* type = hostState().typeByName(typeName);
  if (!type) return false;
  out.kind = type->kind;
  out.classified = type->classified;
  out.classification = type->classification;
  return true;
}

MObject Session::createNode(const std::string& typeName, std::string& error) {
  auto& host = hostState();
  quilhost_detail::NodeType* type = host.typeByName(typeName);
  if (!type) {
    error = "unknown node type: " + typeName;
    return MObject();
  }
  auto rec = std::make_shared<NodeRecord>();
  rec->type = type;
  rec->name = typeName + std::to_string(++impl_->nameCounters[typeName]);
  for (const auto& a : type->attributes) rec->values.push_back(quilhost_detail::makeValue(*a));
  void* made = type->creator();
  if (!made) {
    error = "the creator of " + typeName + " made no node";
    return MObject();
  }
  rec->bind(static_cast<MPxNode*>(made));
  ++type->liveNodes;
  host.nodes.push_back(rec);
  rec->user->postConstructor();
  return HostAccess::object(rec);
}

void Session::deleteNode(const MObject& node) {
  auto& host = hostState();
  NodeRecord* rec = recordOf(node);
  auto it = std::find_if(host.nodes.begin(), host.nodes.end(),
                         [&](const std::shared_ptr<NodeRecord>& n) { return n.get() == rec; });
  if (it == host.nodes.end()) return;
  // What was queued for undo may name the node: the host's own deletion would be queued too, this one is not.
  host.undoQueue.clear();
  host.undoNext = 0;
  quilhost_detail::dropConnections(rec);
  auto& active = host.activeSelection;
  active.erase(std::remove_if(active.begin(), active.end(),
                              [&](const quilhost_detail::SelectionItem& item) {
                                return HostAccess::impl(item.node).get() == rec ||
                                       HostAccess::plugNode(item.plug) == rec;
                              }),
               active.end());
  delete rec->user;  // the host owns the node and deletes it through its virtual destructor
  rec->user = nullptr;
  --rec->type->liveNodes;
  host.nodes.erase(it);
}

MPxNode* Session::userNode(const MObject& node) const {
  NodeRecord* rec = recordOf(node);
  return rec ? rec->user : nullptr;
}

bool Session::typeRegistered(const std::string& typeName) const { return hostState().typeByName(typeName) != nullptr; }

// Stores what coerceNumber makes of the value for this attribute, so getNumber returns that result
// and not necessarily the number passed in. Arrays and attributes that are not numeric are
// refused.
bool Session::setNumber(const MObject& node, const std::string& attribute, double value) {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = topAttribute(rec, attribute);
  if (!a || a->array || a->kind != Attribute::Kind::Numeric) return false;
  rec->valueOf(a)->number = quilhost_detail::coerceNumber(*a, value);
  rec->markDirty(a);
  return true;
}

bool Session::getNumber(const MObject& node, const std::string& attribute, double& value) const {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = topAttribute(rec, attribute);
  if (!a || a->array || a->kind != Attribute::Kind::Numeric) return false;
  value = rec->valueOf(a)->number;
  return true;
}

// Creates the element if it is absent, and fails when ensure refuses the index. getElement, in
// contrast, fails on an absent element and does not return the default.
bool Session::setElement(const MObject& node, const std::string& attribute, uint32_t logical, double value) {
  NodeRecord* rec = recordOf(node);
  ArrayValue* arr = numericArray(rec, attribute);
  if (!arr || !arr->ensure(logical)) return false;
  arr->numbers[logical] = quilhost_detail::coerceNumber(*arr->attribute, value);
  rec->markDirty(arr->attribute);
  return true;
}

bool Session::getElement(const MObject& node, const std::string& attribute, uint32_t logical, double& value) const {
  ArrayValue* arr = numericArray(recordOf(node), attribute);
  if (!arr || !arr->has(logical)) return false;
  value = arr->numbers[logical];
  return true;
}

bool Session::removeElement(const MObject& node, const std::string& attribute, uint32_t logical) {
  ArrayValue* arr = numericArray(recordOf(node), attribute);
  return arr && arr->erase(logical);
}

std::vector<uint32_t> Session::elementIndices(const MObject& node, const std::string& attribute) const {
  ArrayValue* arr = numericArray(recordOf(node), attribute);
  return arr ? arr->logicalIndices() : std::vector<uint32_t>();
}

// Replaces the whole array, so elements not named in logical disappear, and empty lists leave an
// empty array. All checks come before the first change: a false result leaves the old array as it
// was.
bool Session::setArray(const MObject& node, const std::string& attribute, const std::vector<uint32_t>& logical,
                       const std::vector<double>& values) {
  NodeRecord* rec = recordOf(node);
  ArrayValue* arr = numericArray(rec, attribute);
  if (!arr || logical.size() != values.size()) return false;
  uint32_t top = 0;
  for (uint32_t i : logical) {
    if (i > ArrayValue::kMaxLogicalIndex) return false;
    top = std::max(top, i);
  }
  // Sized once for the largest index, then filled: what ensure would make element by element.
  ArrayValue fresh;
  fresh.attribute = arr->attribute;
  if (!logical.empty()) {
    // For logical {3, 0, 3} and values {1, 2, 5}, top is 3 and four slots are made. Slots 0 and 3
    // become present, count is 2, slot 3 ends with the later value 5 after coercion, and slots 1
    // and 2 hold the default but stay absent.
    fresh.present.assign(static_cast<size_t>(top) + 1, 0);
    fresh.numbers.assign(fresh.present.size(), arr->attribute->defaultValue);
  }
  for (size_t k = 0; k < logical.size(); ++k) {
    const uint32_t i = logical[k];
    if (!fresh.present[i]) {
      fresh.present[i] = 1;
      ++fresh.count;
    }
    fresh.numbers[i] = quilhost_detail::coerceNumber(*arr->attribute, values[k]);
  }
  *arr = std::move(fresh);
  rec->markDirty(arr->attribute);
  return true;
}

// Fills two parallel lists in the order of logicalIndices, so values[k] belongs to logical[k].
// Both lists are overwritten on success and untouched on failure.
bool Session::getArray(const MObject& node, const std::string& attribute, std::vector<uint32_t>& logical,
                       std::vector<double>& values) const {
  ArrayValue* arr = numericArray(recordOf(node), attribute);
  if (!arr) return false;
  logical = arr->logicalIndices();
  values.clear();
  values.reserve(logical.size());
  for (uint32_t i : logical) values.push_back(arr->numbers[i]);
  return true;
}

bool Session::connectMesh(const MObject& node, const std::string& attribute, quil::Mesh mesh, std::string& error) {
  NodeRecord* rec = recordOf(node);
  if (!rec) {
    error = "no such node (deleted?)";
    return false;
  }
  const Attribute* a = topAttribute(rec, attribute);
  if (!a || !a->isMesh() || a->array) {
    error = "not a mesh attribute: " + attribute;
    return false;
  }
  auto data = quilhost_detail::makeMeshData(std::move(mesh), error);
  if (!data) return false;
  rec->valueOf(a)->mesh = data;
  rec->connections.insert(a->longName);
  MPlug plug(node, HostAccess::object(const_cast<Attribute*>(a)->shared_from_this()));
  // Code 5 from the node asks for the host's own handling, which is what the stand-in does anyway.
  rec->user->connectionMade(plug, MPlug(), false);
  rec->markDirty(a);
  return true;
}

bool Session::disconnect(const MObject& node, const std::string& attribute) {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = topAttribute(rec, attribute);
  if (!a || rec->connections.erase(a->longName) == 0) return false;
  MPlug plug(node, HostAccess::object(const_cast<Attribute*>(a)->shared_from_this()));
  rec->user->connectionBroken(plug, MPlug(), false);
  rec->markDirty(a);
  return true;
}

bool Session::isConnected(const MObject& node, const std::string& attribute) const {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = topAttribute(rec, attribute);
  return a && rec->connections.count(a->longName) > 0;
}

bool Session::setInputGeometry(const MObject& node, unsigned int multiIndex, quil::Mesh mesh, std::string& error) {
  NodeRecord* rec = recordOf(node);
  auto* input = static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::input).get());
  Value* v = (rec && input) ? rec->valueOf(input) : nullptr;
  if (!v || !v->array) {
    error = rec ? "the node is not a deformer" : "no such node (deleted?)";
    return false;
  }
  auto data = quilhost_detail::makeMeshData(std::move(mesh), error);
  if (!data) return false;
  if (!v->array->ensure(multiIndex)) {
    error = "input index out of range";
    return false;
  }
  v->array->values[multiIndex].children[0].mesh = data;
  rec->markDirty(static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::inputGeom).get()));
  return true;
}

namespace {
// Points of input[multiIndex]'s geometry; 0 without one.
int inputPointCount(NodeRecord* rec, unsigned int multiIndex) {
  Value* in = inputElement(rec, multiIndex);
  return in && in->children[0].mesh ? static_cast<int>(in->children[0].mesh->pointCount()) : 0;
}

// Tells the node which vertices joined and which left its set, as the host does when the set is edited.
void changeMembership(NodeRecord* rec, unsigned int multiIndex, const std::vector<int>* after) {
  const std::vector<int>* before = nullptr;
  if (auto it = rec->membership.find(multiIndex); it != rec->membership.end()) before = &it->second;
  std::vector<int> all;
  if (!before || !after) {
    const int n = inputPointCount(rec, multiIndex);
    for (int v = 0; v < n; ++v) all.push_back(v);
  }
  const std::vector<int>& from = before ? *before : all;
  const std::vector<int>& to = after ? *after : all;
  std::vector<int> added, removed;
  std::set_difference(to.begin(), to.end(), from.begin(), from.end(), std::back_inserter(added));
  std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(removed));
  if (after) {
    rec->membership[multiIndex] = *after;
  } else {
    rec->membership.erase(multiIndex);
  }
  rec->markDirty(static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::inputGeom).get()));
  auto* deformer = dynamic_cast<MPxDeformerNode*>(rec->user);
  if (!deformer) return;
  if (!added.empty()) {
    MSelectionList list = HostAccess::vertexList(std::move(added));
    deformer->setModifiedCallback(list, true);
  }
  if (!removed.empty()) {
    MSelectionList list = HostAccess::vertexList(std::move(removed));
    deformer->setModifiedCallback(list, false);
  }
}
}  // namespace

bool Session::setMembership(const MObject& node, unsigned int multiIndex, const std::vector<int32_t>& vertices,
                            std::string& error) {
  NodeRecord* rec = recordOf(node);
  if (!rec || !dynamic_cast<MPxDeformerNode*>(rec->user)) {
    error = rec ? "the node is not a deformer" : "no such node (deleted?)";
    return false;
  }
  std::vector<int> members(vertices.begin(), vertices.end());
  std::sort(members.begin(), members.end());
  const int points = inputPointCount(rec, multiIndex);
  const bool hasGeometry = inputElement(rec, multiIndex) != nullptr && inputElement(rec, multiIndex)->children[0].mesh;
  for (size_t k = 0; k < members.size(); ++k) {
    if (members[k] < 0 || (hasGeometry && members[k] >= points)) {
      error = "vertex " + std::to_string(members[k]) + " is not a point of input " + std::to_string(multiIndex) + " (" +
              std::to_string(points) + " points)";
      return false;
    }
    if (k > 0 && members[k] == members[k - 1]) {
      error = "vertex " + std::to_string(members[k]) + " is a member twice";
      return false;
    }
  }
  changeMembership(rec, multiIndex, &members);
  return true;
}

bool Session::clearMembership(const MObject& node, unsigned int multiIndex) {
  NodeRecord* rec = recordOf(node);
  if (!rec || rec->membership.count(multiIndex) == 0) return false;
  changeMembership(rec, multiIndex, nullptr);
  return true;
}

bool Session::membership(const MObject& node, unsigned int multiIndex, std::vector<int32_t>& vertices) const {
  NodeRecord* rec = recordOf(node);
  if (!rec) return false;
  auto it = rec->membership.find(multiIndex);
  if (it == rec->membership.end()) return false;
  vertices.assign(it->second.begin(), it->second.end());
  return true;
}

bool Session::paintWeights(const MObject& node, unsigned int multiIndex, const std::vector<float>& weights) {
  NodeRecord* rec = recordOf(node);
  auto* list = static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::weightList).get());
  Value* v = (rec && list) ? rec->valueOf(list) : nullptr;
  if (!v || !v->array || !v->array->ensure(multiIndex)) return false;
  ArrayValue& w = *v->array->values[multiIndex].children[0].array;
  ArrayValue fresh;
  fresh.attribute = w.attribute;
  fresh.numbers.assign(weights.begin(), weights.end());
  fresh.present.assign(weights.size(), 1);
  fresh.count = static_cast<uint32_t>(weights.size());
  w = std::move(fresh);
  rec->markDirty(w.attribute);
  return true;
}

bool Session::prepareOutput(const MObject& node, unsigned int multiIndex) {
  NodeRecord* rec = recordOf(node);
  if (!rec) return false;
  Value* in = inputElement(rec, multiIndex);
  ArrayValue* out = outputArray(rec);
  if (!in || !out) return false;
  // A connected input takes its mesh from upstream, which may make another node evaluate.
  auto* inputGeom = static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::inputGeom).get());
  MPlug inPlug = HostAccess::plug(rec, inputGeom, -1, multiIndex);
  std::shared_ptr<quilhost_detail::MeshData> mesh = in->children[0].mesh;
  if (quilhost_detail::sourceOf(inPlug)) {
    MStatus s;
    mesh = quilhost_detail::plugMesh(inPlug, s);
    // The deformer's data block holds what came through the connection.
    if (mesh) in->children[0].mesh = mesh;
  }
  if (!mesh || !out->ensure(multiIndex)) return false;
  out->values[multiIndex].mesh = mesh->clone();
  return true;
}

MStatus Session::runDeform(const MObject& node, unsigned int multiIndex) {
  NodeRecord* rec = recordOf(node);
  ArrayValue* out = rec ? outputArray(rec) : nullptr;
  auto* deformer = rec ? dynamic_cast<MPxDeformerNode*>(rec->user) : nullptr;
  if (!out || !out->has(multiIndex) || !out->values[multiIndex].mesh || !deformer) return MStatus::kInvalidParameter;
  MObject geometry = HostAccess::object(out->values[multiIndex].mesh);
  // The host's iterator visits the members of the deformer's set only.
  auto members = rec->membership.find(multiIndex);
  const bool partial = members != rec->membership.end();
  MItGeometry iter = HostAccess::geometryIterator(geometry, partial ? members->second.data() : nullptr,
                                                  partial ? static_cast<int>(members->second.size()) : -1);
  MDataBlock block = HostAccess::dataBlock(rec);
  MMatrix identity;
  MStatus s = deformer->deform(block, iter, identity, multiIndex);
  rec->clearDirty(static_cast<const Attribute*>(HostAccess::impl(MPxDeformerNode::outputGeom).get()));
  return s;
}

MStatus Session::evaluate(const MObject& node, unsigned int multiIndex) {
  if (!prepareOutput(node, multiIndex)) return MStatus::kInvalidParameter;
  return runDeform(node, multiIndex);
}

std::vector<double> Session::outputPoints(const MObject& node, unsigned int multiIndex) const {
  std::vector<double> out;
  NodeRecord* rec = recordOf(node);
  ArrayValue* arr = rec ? outputArray(rec) : nullptr;
  if (!arr || !arr->has(multiIndex) || !arr->values[multiIndex].mesh) return out;
  return arr->values[multiIndex].mesh->xyz;
}

std::vector<double> Session::meshPoints(const MObject& node, const std::string& attribute) const {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = topAttribute(rec, attribute);
  if (!a || !a->isMesh() || a->array) return {};
  const Value* v = rec->valueOf(a);
  return v && v->mesh ? v->mesh->xyz : std::vector<double>();
}

// Searches with find directly instead of topAttribute, so nested attributes such as the geometry
// inside input can be asked about too.
bool Session::isDirty(const MObject& node, const std::string& attribute) const {
  NodeRecord* rec = recordOf(node);
  const Attribute* a = rec ? rec->type->find(attribute) : nullptr;
  return a && rec->dirty.count(a) > 0;
}

int Session::addListener(HostListener listener) {
  auto& host = hostState();
  int id = host.nextListener++;
  host.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Session::removeListener(int id) {
  auto& l = hostState().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& e) { return e.first == id; }), l.end());
}

// Sets the count for one call and attribute pair, replacing an earlier one: 2 is stored as 2, any
// negative number as -1, and 0 removes the entry.
void Session::failCall(HostCall call, const std::string& attribute, int times) {
  hostState().failures[{call, attribute}] = times < 0 ? -1 : times;
  if (times == 0) hostState().failures.erase({call, attribute});
}

void Session::clearFailures() { hostState().failures.clear(); }

std::vector<MObject> Session::nodes() const {
  std::vector<MObject> out;
  for (const auto& n : hostState().nodes) out.push_back(HostAccess::object(n));
  return out;
}

// The listener captures this, so the destructor has to unregister it. The session is held by
// reference and must outlive the transcript.
Transcript::Transcript(Session& session) : session_(session) {
  id_ = session_.addListener([this](const HostEvent& e) { events_.push_back(e); });
}

Transcript::~Transcript() { session_.removeListener(id_); }

std::vector<std::string> Transcript::lines() const {
  std::vector<std::string> out;
  for (const auto& e : events_) out.push_back(formatEvent(e));
  return out;
}

std::vector<std::string> Transcript::texts(HostEvent::Kind kind) const {
  std::vector<std::string> out;
  for (const auto& e : events_) {
    if (e.kind == kind) out.push_back(e.text);
  }
  return out;
}

}  // namespace quilhost
