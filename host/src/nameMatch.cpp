// What a name in a command or a selection list stands for: a node, a shape
// by its DAG path or its transform, or a plug.
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include "host/src/commandModel.h"
#include "host/src/hostModel.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;

namespace quilhost_detail {

namespace {
NodeRecord* liveNode(const std::string& name) {
  for (const auto& n : hostState().nodes) {
    if (!n->user) continue;
    if (n->name == name) return n.get();
    // A shape answers to its path and to its transform's name.
    if (!n->transform.empty() && (name == n->transform || name == "|" + n->transform ||
                                  name == "|" + n->transform + "|" + n->name || name == n->transform + "|" + n->name))
      return n.get();
  }
  return nullptr;
}

// "name" or "name[index]".
bool splitIndex(const std::string& segment, std::string& name, int64_t& index) {
  index = -1;
  const size_t open = segment.find('[');
  name = segment.substr(0, open);
  if (open == std::string::npos) return !name.empty();
  if (segment.back() != ']' || open + 2 >= segment.size()) return false;
  ArgWord digits{segment.substr(open + 1, segment.size() - open - 2), false};
  int i = 0;
  if (!wordAsInt(digits, i) || i < 0) return false;
  index = i;
  return !name.empty();
}

const Attribute* byName(const std::vector<std::shared_ptr<Attribute>>& list, const std::string& name) {
  for (const auto& a : list) {
    if (a->longName == name || a->shortName == name) return a.get();
  }
  return nullptr;
}

// "attr", "attr[2]", "attr[2].child" or "attr[2].child[5]" on a node.
bool plugByPath(NodeRecord* rec, const std::string& path, MPlug& out) {
  const size_t dot = path.find('.');
  std::string name;
  int64_t index = -1;
  if (!splitIndex(path.substr(0, dot), name, index)) return false;
  const Attribute* top = byName(rec->type->attributes, name);
  if (!top || (index >= 0) != top->array) return false;
  if (dot == std::string::npos) {
    out = HostAccess::plug(rec, top, index, -1);
    return true;
  }
  std::string childName;
  int64_t childIndex = -1;
  if (!splitIndex(path.substr(dot + 1), childName, childIndex)) return false;
  const Attribute* child = byName(top->children, childName);
  if (!child || (childIndex >= 0 && !child->array) || (top->array && index < 0)) return false;
  out = HostAccess::plug(rec, child, childIndex, index);
  return true;
}

// "vtx[3]", "vtx[1:4]" or "vtx[*]" on a mesh shape: its vertices, each of them a vertex of the shape's mesh.
bool vertexComponent(NodeRecord* shape, const std::string& text, MObject& out) {
  if (text.size() < 6 || text.compare(0, 4, "vtx[") != 0 || text.back() != ']') return false;
  // Only a vertex name reads the mesh: reading it may evaluate what feeds the shape.
  const Attribute* outMesh = shape->type->find("outMesh");
  MStatus s;
  auto mesh = outMesh ? plugMesh(HostAccess::plug(shape, outMesh, -1, -1), s) : nullptr;
  if (!mesh) return false;
  const std::string range = text.substr(4, text.size() - 5);
  const int count = static_cast<int>(mesh->pointCount());
  auto c = std::make_shared<ComponentData>();
  if (range == "*") {
    c->complete = true;
    c->completeCount = count;
  } else {
    const size_t colon = range.find(':');
    int first = 0, last = 0;
    if (!wordAsInt({range.substr(0, colon), false}, first)) return false;
    last = first;
    if (colon != std::string::npos && !wordAsInt({range.substr(colon + 1), false}, last)) return false;
    if (first < 0 || last < first || last >= count) return false;
    for (int v = first; v <= last; ++v) c->elements.push_back(v);
  }
  out = HostAccess::object(c);
  return true;
}

}  // namespace

bool matchName(const std::string& name, std::vector<SelectionItem>& out) {
  const size_t dot = name.find('.');
  NodeRecord* rec = liveNode(name.substr(0, dot));
  if (!rec) return false;
  MObject node = HostAccess::object(rec->shared_from_this());
  if (dot == std::string::npos) {
    out.push_back({node, MObject(), false, MPlug()});
    return true;
  }
  MObject component;
  if (!rec->transform.empty() && vertexComponent(rec, name.substr(dot + 1), component)) {
    out.push_back({node, component, false, MPlug()});
    return true;
  }
  MPlug plug;
  if (!plugByPath(rec, name.substr(dot + 1), plug)) return false;
  out.push_back({node, MObject(), true, plug});
  return true;
}

}  // namespace quilhost_detail
