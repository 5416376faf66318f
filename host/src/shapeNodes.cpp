// The host's own mesh shapes: a node type "mesh" with inMesh and outMesh, in
// the DAG under a transform of its own.
#include <maya/MFnData.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <quilhost/hostAccess.h>
#include <quilhost/session.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/meshConvert.h"

using quilhost::HostAccess;
using quilhost_detail::Attribute;
using quilhost_detail::hostState;
using quilhost_detail::NodeRecord;

namespace {
class ShapeNode : public MPxNode {
 public:
  static void* creator() { return new ShapeNode; }
};

// Adds nothing, because registerShapeType fills the type's attribute list directly.
MStatus noAttributes() { return MStatus::kSuccess; }

std::shared_ptr<Attribute> meshAttribute(const char* longName, const char* shortName) {
  auto a = std::make_shared<Attribute>();
  a->longName = longName;
  a->shortName = shortName;
  a->kind = Attribute::Kind::Typed;
  a->dataType = MFnData::kMesh;
  return a;
}

// The type, registered with the first shape of a session.
void registerShapeType() {
  auto& host = hostState();
  // Later shapes find the type here and return, so the list never gains a second "mesh" entry from
  // this function.
  if (host.typeByName("mesh")) return;
  auto type = std::make_unique<quilhost_detail::NodeType>();
  type->name = "mesh";
  type->creator = ShapeNode::creator;
  type->initialize = noAttributes;
  type->apiType = MFn::kMesh;
  auto in = meshAttribute("inMesh", "i");
  auto out = meshAttribute("outMesh", "o");
  out->writable = false;
  // The affects table holds raw pointers, which stay valid because type->attributes below keeps
  // shared ownership of both attributes.
  type->affects[in.get()].push_back(out.get());
  type->attributes = {in, out};
  host.types.push_back(std::move(type));
}

}  // namespace

namespace quilhost {

MObject Session::createMeshShape(const std::string& name, quil::Mesh mesh, std::string& error) {
  // Refuses an empty name and one holding path, plug, index or space characters: "head" passes,
  // "head.L" does not.
  if (name.empty() || name.find_first_of("|.[] ") != std::string::npos) {
    error = "not a transform name: " + name;
    return MObject();
  }
  // Converting comes before createNode, so a mesh that fails to convert leaves no node behind.
  auto data = quilhost_detail::makeMeshData(std::move(mesh), error);
  if (!data) return MObject();
  registerShapeType();
  MObject node = createNode("mesh", error);
  auto* rec = static_cast<NodeRecord*>(HostAccess::impl(node).get());
  if (!rec) return MObject();
  rec->transform = name;
  // A transform "head" gets a shape named "headShape".
  rec->name = name + "Shape";
  // ShapeNode overrides no compute, so the mesh is placed straight into the outMesh value.
  rec->valueOf(rec->type->find("outMesh"))->mesh = data;
  return node;
}

bool Session::connectAttr(const std::string& source, const std::string& dest, std::string& error) {
  std::vector<quilhost_detail::SelectionItem> from, to;
  // from[0] is read only once matchName has succeeded; if several items match, the first alone is
  // used.
  if (!quilhost_detail::matchName(source, from) || !from[0].isPlug) {
    error = "no plug " + source;
    return false;
  }
  if (!quilhost_detail::matchName(dest, to) || !to[0].isPlug) {
    error = "no plug " + dest;
    return false;
  }
  return quilhost_detail::connectPlugs(from[0].plug, to[0].plug, error);
}

}  // namespace quilhost
