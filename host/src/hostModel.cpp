#include "host/src/hostModel.h"

#include <algorithm>

#include <maya/MFnData.h>

namespace quilhost_detail {

HostObject::~HostObject() = default;

// Out of line, so that each of these classes has one vtable across the host libraries.
MFn::Type MeshData::apiType() const { return MFn::kMeshData; }
MFn::Type NodeRecord::apiType() const { return type ? type->apiType : MFn::kPluginDeformerNode; }
MFn::Type ComponentData::apiType() const { return kind; }
MFn::Type DeformerSet::apiType() const { return MFn::kSet; }
MFn::Type PluginObject::apiType() const { return MFn::kPlugin; }

MFn::Type Attribute::apiType() const {
  switch (kind) {
    case Kind::Typed: return MFn::kTypedAttribute;
    case Kind::Numeric: return MFn::kNumericAttribute;
    case Kind::Compound: return MFn::kCompoundAttribute;
  }
  return MFn::kAttribute;
}

bool Attribute::isMesh() const { return kind == Kind::Typed && dataType == MFnData::kMesh; }

int Attribute::childIndex(const Attribute* child) const {
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<const MeshTopology::Adjacency> MeshTopology::adjacency() const {
  if (auto held = adjacency_.lock()) return held;
  // Counting sort by vertex keeps each vertex's face-vertices in ascending face order.
  auto built = std::make_shared<Adjacency>();
  std::vector<int32_t>& offsets = built->offsets;
  offsets.assign(static_cast<size_t>(vertexCount) + 1, 0);
  for (int32_t v : faceVertices) {
    if (v >= 0 && v < vertexCount) ++offsets[static_cast<size_t>(v) + 1];
  }
  for (size_t i = 1; i < offsets.size(); ++i) offsets[i] += offsets[i - 1];
  built->list.assign(static_cast<size_t>(offsets.back()), 0);
  std::vector<int32_t> fill(offsets.begin(), offsets.end() - 1);
  for (size_t fv = 0; fv < faceVertices.size(); ++fv) {
    int32_t v = faceVertices[fv];
    if (v >= 0 && v < vertexCount)
      built->list[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = static_cast<int32_t>(fv);
  }
  adjacency_ = built;
  return built;
}

std::shared_ptr<MeshData> MeshData::clone() const {
  auto copy = std::make_shared<MeshData>();
  copy->xyz = xyz;
  // Topology is shared and coordinates are copied, so moving points of the copy leaves the source
  // unchanged.
  copy->topology = topology;
  return copy;
}

Value Value::clone() const {
  Value v;
  v.number = number;
  // Copies the pointer, so both values refer to the same mesh data, whereas arrays and children
  // are copied in depth.
  v.mesh = mesh;
  if (array) v.array = std::make_unique<ArrayValue>(array->cloneArray());
  v.children.reserve(children.size());
  for (const Value& c : children) v.children.push_back(c.clone());
  return v;
}

bool ArrayValue::ensure(uint32_t logical) {
  if (has(logical)) return true;
  // Storage is dense up to the highest index, so this limit bounds what a single large index can
  // allocate.
  if (logical > kMaxLogicalIndex) return false;
  if (logical >= present.size()) {
    present.resize(static_cast<size_t>(logical) + 1, 0);
    // Numeric elements live in numbers and others in values, and just one of the two grows. Each
    // new Value is made separately because its array is uniquely owned and cannot be copied as a
    // fill value.
    if (attribute->numericElements()) {
      numbers.resize(present.size(), attribute->defaultValue);
    } else {
      while (values.size() < present.size()) values.push_back(makeValue(*attribute, true));
    }
  }
  present[logical] = 1;
  // The slot may still hold data from an erased element, so it is reset to the default even when
  // no storage was added.
  if (attribute->numericElements()) {
    numbers[logical] = attribute->defaultValue;
  } else {
    values[logical] = makeValue(*attribute, true);
  }
  ++count;
  return true;
}

bool ArrayValue::erase(uint32_t logical) {
  if (!has(logical)) return false;
  // Only the flag changes: the storage keeps its size and the old contents, so readers must ask
  // has first.
  present[logical] = 0;
  --count;
  return true;
}

// Maps the nth existing element to its logical index: with elements 2 and 5, position 1 gives 5.
// On false, logical is not written.
bool ArrayValue::logicalAt(uint32_t position, uint32_t& logical) const {
  if (position >= count) return false;
  if (count == present.size()) {  // no gaps: position and logical index agree
    logical = position;
    return true;
  }
  uint32_t seen = 0;
  for (uint32_t i = 0; i < present.size(); ++i) {
    if (!present[i]) continue;
    if (seen == position) {
      logical = i;
      return true;
    }
    ++seen;
  }
  return false;
}

std::vector<uint32_t> ArrayValue::logicalIndices() const {
  std::vector<uint32_t> out;
  out.reserve(count);
  for (uint32_t i = 0; i < present.size(); ++i) {
    if (present[i]) out.push_back(i);
  }
  return out;
}

ArrayValue ArrayValue::cloneArray() const {
  ArrayValue a;
  // The copy points at the same Attribute, which must outlive both arrays.
  a.attribute = attribute;
  a.numbers = numbers;
  a.values.reserve(values.size());
  for (const Value& v : values) a.values.push_back(v.clone());
  a.present = present;
  a.count = count;
  return a;
}

// An array attribute gives an empty array unless asElement is true. ensure passes true to get a
// single element instead of another array.
Value makeValue(const Attribute& attribute, bool asElement) {
  Value v;
  if (attribute.array && !asElement) {
    v.array = std::make_unique<ArrayValue>();
    v.array->attribute = &attribute;
    return v;
  }
  v.number = attribute.defaultValue;
  // A typed attribute starts with its default data.
  if (auto mesh = std::dynamic_pointer_cast<MeshData>(attribute.defaultData)) v.mesh = mesh->clone();
  // Built in the order of attribute.children, so a child's index in the attribute is also its
  // index in the value.
  for (const auto& child : attribute.children) v.children.push_back(makeValue(*child));
  return v;
}

// Compares addresses among the top-level attributes. A hit is remembered in lastLookup and
// lastIndex; a miss leaves them as they were.
int NodeType::findIndex(const Attribute* attribute) const {
  for (size_t i = 0; i < attributes.size(); ++i) {
    if (attributes[i].get() == attribute) {
      lastLookup = attribute;
      lastIndex = static_cast<int>(i);
      return lastIndex;
    }
  }
  return -1;
}

namespace {
// Checks the whole level before going deeper, so an outer attribute wins over a nested one with
// the same name.
const Attribute* findIn(const std::vector<std::shared_ptr<Attribute>>& list, const std::string& name) {
  for (const auto& a : list) {
    if (a->longName == name || a->shortName == name) return a.get();
  }
  for (const auto& a : list) {
    if (const Attribute* c = findIn(a->children, name)) return c;
  }
  return nullptr;
}
}  // namespace

const Attribute* NodeType::find(const std::string& attributeName) const { return findIn(attributes, attributeName); }

void NodeRecord::markDirty(const Attribute* changed) {
  // A node type has a few attributes: lists searched in turn beat a hash set, and kept from change to change
  // (a modifier may make millions), they are not made anew each time.
  if (changed == lastMarked) return;
  thread_local std::vector<const Attribute*> todo, seen;
  todo.assign(1, changed);
  seen.clear();
  while (!todo.empty()) {
    const Attribute* a = todo.back();
    todo.pop_back();
    if (std::find(seen.begin(), seen.end(), a) != seen.end()) continue;
    seen.push_back(a);
    dirty.insert(a);
    auto it = type->affects.find(a);
    if (it != type->affects.end()) {
      for (const Attribute* b : it->second) todo.push_back(b);
    }
  }
  lastMarked = changed;
}

void NodeRecord::clearDirty(const Attribute* computed) {
  dirty.erase(computed);
  lastMarked = nullptr;
}

}  // namespace quilhost_detail

#include <maya/MFnNumericData.h>

#include <cmath>
#include <limits>

namespace quilhost_detail {

namespace {
template <class Int>
double wrapInteger(double value) {
  static_assert(sizeof(Int) <= 4);
  // Within an int's range (the common case) truncating is all there is to it; the wider path needs fmod.
  if (value > -2147483649.0 && value < 2147483648.0)
    return static_cast<double>(static_cast<Int>(static_cast<int32_t>(value)));
  if (!std::isfinite(value)) return 0.0;
  // Integers wrap as the host's storage of that width does; fmod is exact, and
  // its result fits a long long whatever the value's size.
  const auto low = static_cast<long long>(std::fmod(std::trunc(value), 4294967296.0));
  return static_cast<double>(static_cast<Int>(static_cast<unsigned long long>(low)));
}
}  // namespace

short toShort(double value) { return static_cast<short>(wrapInteger<short>(value)); }
int toInt(double value) { return static_cast<int>(wrapInteger<int>(value)); }

double coerceNumber(const Attribute& attribute, double value) {
  if (attribute.kind != Attribute::Kind::Numeric) return value;
  switch (attribute.numericType) {
    // Handled apart from the integers, because truncation would turn 0.5 into 0 where a boolean
    // must be 1.
    case MFnNumericData::kBoolean: return value != 0.0 ? 1.0 : 0.0;
    case MFnNumericData::kByte:
    case MFnNumericData::kChar: return wrapInteger<signed char>(value);
    case MFnNumericData::kShort: return wrapInteger<short>(value);
    case MFnNumericData::kInt: return wrapInteger<int>(value);
    // Rounds to float precision now, so a stored 0.1 reads back as the nearest float even through
    // a double.
    case MFnNumericData::kFloat: return static_cast<double>(static_cast<float>(value));
    default: return value;
  }
}

}  // namespace quilhost_detail
