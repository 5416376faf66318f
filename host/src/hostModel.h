#pragma once
// The stand-in host's own data model: attributes, values, meshes, node types
// and nodes. Shared by the host libraries, never seen by a plug-in.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <maya/MFn.h>
#include <maya/MFnPlugin.h>
#include <maya/MPoint.h>
#include <maya/MPxNode.h>

#include "common/mesh.h"

namespace quilhost_detail {

/// Anything an MObject can stand for.
class HostObject : public std::enable_shared_from_this<HostObject> {
 public:
  virtual ~HostObject();
  virtual MFn::Type apiType() const = 0;
};

/// One attribute of a node type.
struct Attribute : HostObject {
  enum class Kind { Typed, Numeric, Compound };
  MFn::Type apiType() const override;

  std::string longName;
  std::string shortName;
  Kind kind = Kind::Numeric;
  int dataType = 0;     // MFnData::Type of a typed attribute
  int numericType = 0;  // MFnNumericData::Type of a numeric attribute
  double defaultValue = 0.0;
  bool readable = true;
  bool writable = true;
  bool connectable = true;
  bool storable = true;
  bool cached = true;
  bool array = false;
  bool indexMatters = true;
  bool keyable = false;
  bool hidden = false;
  bool usesArrayDataBuilder = false;
  std::vector<std::shared_ptr<Attribute>> children;
  Attribute* parent = nullptr;
  std::shared_ptr<HostObject> defaultData;  // a typed attribute's default, null for none

  bool isMesh() const;
  /// Whether an array of this attribute keeps its elements as plain numbers.
  bool numericElements() const { return kind == Kind::Numeric; }
  int childIndex(const Attribute* child) const;
};

struct ArrayValue;
struct DeformerSet;

/// Topology and UV sets of a mesh, shared between copies of its data.
struct MeshTopology {
  // As a mesh is handed over: name, UVs by index and each corner's UV index (-1 none).
  using UvSet = quil::UvSet;
  std::vector<int32_t> faceCounts;
  std::vector<int32_t> faceOffsets;   // first face-vertex of each face, plus the total at the end
  std::vector<int32_t> faceVertices;  // vertex index of each face-vertex
  std::vector<UvSet> uvSets;
  int32_t vertexCount = 0;

  /// Face-vertices of each vertex in ascending face order (CSR).
  struct Adjacency {
    std::vector<int32_t> offsets;  // per vertex, plus the total at the end
    std::vector<int32_t> list;     // face-vertex indices
  };
  /// The adjacency, built when no one holds it: it lives as long as its holders (vertex iterators), so
  /// that a mesh kept for later evaluations does not keep it too.
  std::shared_ptr<const Adjacency> adjacency() const;

 private:
  mutable std::weak_ptr<const Adjacency> adjacency_;
};

/// A mesh data object: points of its own, topology shared.
struct MeshData : HostObject {
  MFn::Type apiType() const override;
  // x y z of each point: a mesh's vertices carry no w (it reads as 1), so a point takes 24 bytes, not 32.
  std::vector<double> xyz;
  size_t pointCount() const { return xyz.size() / 3; }
  MPoint point(size_t i) const { return MPoint(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]); }
  std::shared_ptr<const MeshTopology> topology;
  std::shared_ptr<MeshData> clone() const;
};

/// The value of one attribute: a number, a mesh, an array or a compound.
struct Value {
  double number = 0.0;
  std::shared_ptr<MeshData> mesh;
  std::unique_ptr<ArrayValue> array;
  std::vector<Value> children;

  Value() = default;
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;
  Value clone() const;
};

/// The elements of an array attribute, dense by logical index.
struct ArrayValue {
  static constexpr uint32_t kMaxLogicalIndex = 1u << 27;
  const Attribute* attribute = nullptr;
  std::vector<double> numbers;  // numeric elements
  std::vector<Value> values;    // other elements
  std::vector<uint8_t> present;
  uint32_t count = 0;

  // An array without gaps (the common case) answers without reading its presence flags.
  bool has(uint32_t logical) const { return logical < present.size() && (count == present.size() || present[logical]); }
  /// Makes the element exist (with the attribute's default); false past the limit.
  bool ensure(uint32_t logical);
  bool erase(uint32_t logical);
  /// For numeric elements: ensure, then the number set; without a call for an element inside the array or
  /// just past its end, as an array written in order has.
  [[gnu::always_inline]] bool put(uint32_t logical, double number) {
    if (numbers.size() == present.size() && logical <= present.size() && logical <= kMaxLogicalIndex) {
      if (logical == present.size()) {
        present.push_back(0);
        numbers.push_back(number);
      }
      count += present[logical] ? 0 : 1;
      present[logical] = 1;
      numbers[logical] = number;
      return true;
    }
    if (!ensure(logical)) return false;
    numbers[logical] = number;
    return true;
  }
  /// Logical index of the element at this position among the existing ones.
  bool logicalAt(uint32_t position, uint32_t& logical) const;
  std::vector<uint32_t> logicalIndices() const;
  ArrayValue cloneArray() const;
};

/// Makes an attribute's starting value.
Value makeValue(const Attribute& attribute, bool asElement = false);

/// A registered node type.
struct NodeType {
  std::string name;
  unsigned int id = 0;
  MCreatorFunction creator = nullptr;
  MInitializeFunction initialize = nullptr;
  MPxNode::Type kind = MPxNode::kDependNode;
  MFn::Type apiType = MFn::kPluginDeformerNode;  // what its nodes are to MObject::apiType
  bool classified = false;                       // whether registerNode was given a classification
  std::string classification;
  const void* module = nullptr;
  std::vector<std::shared_ptr<Attribute>> attributes;  // top-level, in order
  std::unordered_map<const Attribute*, std::vector<const Attribute*>> affects;
  int liveNodes = 0;

  int indexOf(const Attribute* attribute) const { return attribute == lastLookup ? lastIndex : findIndex(attribute); }
  int findIndex(const Attribute* attribute) const;
  // The last attribute looked up: per-point lookups (painted weights) ask for the same one.
  mutable const Attribute* lastLookup = nullptr;
  mutable int lastIndex = -1;
  const Attribute* find(const std::string& name) const;  // long or short name, dotted child names too
};

/// One node: the plug-in's object and the node's attribute values.
class NodeRecord : public HostObject {
 public:
  MFn::Type apiType() const override;
  NodeType* type = nullptr;
  MPxNode* user = nullptr;
  std::string name;
  std::vector<Value> values;                    // by top-level attribute index
  std::unordered_set<const Attribute*> dirty;   // attributes marked for recomputation
  std::unordered_set<std::string> connections;  // connected plug paths, e.g. "inMesh"
  // The attribute whose whole closure the last markDirty put on the dirty list, while nothing has been taken
  // off since: a modifier that writes a million elements of one array marks the same closure each time.
  const Attribute* lastMarked = nullptr;
  // The deformer set's members of input[k], ascending; an input without an entry deforms every point.
  std::map<unsigned int, std::vector<int>> membership;
  // A shape's transform, for a node of a shape type; empty for any other node.
  std::string transform;
  std::shared_ptr<DeformerSet> set;  // made when first asked for

  void bind(MPxNode* node) {
    node->record_ = this;
    user = node;
  }
  /// The value of a top-level attribute, or null.
  Value* valueOf(const Attribute* attribute) {
    const int i = type->indexOf(attribute);
    return i < 0 ? nullptr : &values[static_cast<size_t>(i)];
  }
  void markDirty(const Attribute* changed);
  /// Takes one attribute off the dirty list, as its recomputation does.
  void clearDirty(const Attribute* computed);
};

/// A component: some elements of a geometry (ascending, no repeats), or all of them.
struct ComponentData : HostObject {
  MFn::Type apiType() const override;
  MFn::Type kind = MFn::kMeshVertComponent;
  std::vector<int> elements;
  bool complete = false;
  int completeCount = 0;
};

/// A deformer's set: its members are the memberships of the deformer's inputs.
struct DeformerSet : HostObject {
  MFn::Type apiType() const override;
  std::weak_ptr<NodeRecord> deformer;
};

/// A loaded module.
struct PluginObject : HostObject {
  MFn::Type apiType() const override;
  std::string path;
  std::string name;  // set by the module; empty: its file's name
  std::string vendor;
  std::string version;
  std::string requiredApiVersion;
  /// vendor, version and required API version of every function set made on it, in order.
  std::vector<std::vector<std::string>> identities;
};

/// A module's name: the one it set, or its file's without folder and extension.
std::string pluginName(const PluginObject& plugin);

}  // namespace quilhost_detail

namespace quilhost_detail {
/// A number as the attribute's value type holds it (a short wraps, a float rounds).
double coerceNumber(const Attribute& attribute, double value);
/// A number read as a short or an int: wrapped as that storage wraps it, 0 for NaN and infinities
/// (a plain cast of a number out of range is undefined).
short toShort(double value);
int toInt(double value);
}  // namespace quilhost_detail
