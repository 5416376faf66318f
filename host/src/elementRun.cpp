// A run of element changes of one numeric array, applied and taken back as the single changes would be one
// by one: in order, stopping at the first failure, dirty marking and connections as each change makes them.
#include <quilhost/hostAccess.h>

#include <algorithm>

#include <maya/MFnNumericData.h>

#include "host/src/modifierOps.h"

using quilhost::HostAccess;

namespace quilhost_detail {

namespace {

bool inArray(const MPlug& plug, const MPlug& array) {
  return HostAccess::plugNode(plug) == HostAccess::plugNode(array) &&
         HostAccess::plugAttribute(plug) == HostAccess::plugAttribute(array) &&
         HostAccess::plugParentLogical(plug) == HostAccess::plugParentLogical(array) &&
         HostAccess::plugLogical(plug) >= 0;
}

// The elements of the array that are a connection's destination, or either end when asked, ascending: the
// few a run must treat as the single change would.
std::vector<uint32_t> connectedElements(const MPlug& array, bool asSource) {
  std::vector<uint32_t> out;
  for (const auto& c : hostState().connections) {
    if (inArray(c.dest, array)) out.push_back(static_cast<uint32_t>(HostAccess::plugLogical(c.dest)));
    if (asSource && inArray(c.source, array)) out.push_back(static_cast<uint32_t>(HostAccess::plugLogical(c.source)));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Inline: a run asks for each of its elements, mostly of an empty list.
[[gnu::always_inline]] inline bool among(const std::vector<uint32_t>& sorted, uint32_t logical) {
  return !sorted.empty() && std::binary_search(sorted.begin(), sorted.end(), logical);
}

// The array's elements, found once and kept: a run changes nothing that could move them, except through the
// nodes' connection callbacks, after which it is looked up again.
struct ArrayAccess {
  const MPlug& array;
  ArrayValue* found = nullptr;
  bool changed = false;  // elements changed since the array was last marked dirty

  ArrayValue* get(bool create) {
    if (!found) found = arrayValue(array, create);
    return found;
  }
  // As each single change marks its attribute dirty, before anything else can look.
  void markDirty() {
    if (changed) HostAccess::plugNode(array)->markDirty(HostAccess::plugAttribute(array));
    changed = false;
  }
  void forget() {
    markDirty();
    found = nullptr;
  }
};

MPlug elementOf(const MPlug& array, uint32_t logical) {
  return HostAccess::plug(HostAccess::plugNode(array), HostAccess::plugAttribute(array), logical,
                          HostAccess::plugParentLogical(array));
}

// A number as the attribute's type keeps it (coerceNumber), the common types without a call.
template <int Type>
double coerced(const Attribute& attribute, double value) {
  if constexpr (Type == MFnNumericData::kInt) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<double>(static_cast<int32_t>(value));
  } else if constexpr (Type == MFnNumericData::kFloat) {
    return static_cast<double>(static_cast<float>(value));
  }
  return coerceNumber(attribute, value);
}

// Writes as MPlug::setDouble makes them: refused on a connection's destination, the element made if needed.
template <int Type>
MStatus writeElements(ElementRun& run, const std::vector<uint32_t>& fed, ArrayAccess& access) {
  const Attribute& attribute = *HostAccess::plugAttribute(run.array);
  const size_t n = run.logical.size();
  MStatus status;
  size_t i = run.done;
  for (; i < n; ++i) {
    const uint32_t l = run.logical[i];
    if (among(fed, l)) {
      status = MStatus::kFailure;
      break;
    }
    ArrayValue* a = access.get(true);
    const bool existed = a && a->has(l);
    if (existed) {
      run.existed.push_back(i);
      run.old.push_back(a->numbers[l]);
    }
    if (!(a && a->put(l, coerced<Type>(attribute, run.number[i])))) {
      status = MStatus::kInvalidParameter;
      break;
    }
    access.changed = true;
  }
  run.done = i;
  access.markDirty();
  return status;
}

MStatus applyWrites(ElementRun& run) {
  const std::vector<uint32_t> fed = connectedElements(run.array, false);
  ArrayAccess access{run.array};
  // Room for the elements to come, so that a fresh array is not copied as it grows; its size stays as
  // the elements make it.
  if (ArrayValue* a = access.get(false); a && run.logical.largest() < ArrayValue::kMaxLogicalIndex) {
    a->present.reserve(size_t{run.logical.largest()} + 1);
    a->numbers.reserve(size_t{run.logical.largest()} + 1);
  }
  switch (HostAccess::plugAttribute(run.array)->numericType) {
    case MFnNumericData::kInt: return writeElements<MFnNumericData::kInt>(run, fed, access);
    case MFnNumericData::kFloat: return writeElements<MFnNumericData::kFloat>(run, fed, access);
    default: return writeElements<0>(run, fed, access);
  }
}

// Breaks an element's connections as a single removal does; false when they may not be broken.
bool dropConnections(ElementRun& run, size_t i, ArrayAccess& access) {
  std::vector<HostState::Connection> dropped = connectionsOf(elementOf(run.array, run.logical[i]));
  if (dropped.empty()) return true;
  if (!run.breakConnections) return false;
  access.forget();
  for (const auto& c : dropped) disconnectPlugs(c.source, c.dest);
  run.dropped.emplace_back(i, std::move(dropped));
  return true;
}

// A removal that failed after breaking its element's connections leaves them broken, and forgets them.
void forgetFailedDrops(ElementRun& run) {
  while (!run.dropped.empty() && run.dropped.back().first >= run.done) run.dropped.pop_back();
}

MStatus applyRemovals(ElementRun& run) {
  std::vector<uint32_t> touched = connectedElements(run.array, true);
  forgetFailedDrops(run);
  ArrayAccess access{run.array};
  MStatus status;
  const size_t n = run.logical.size();
  size_t i = run.done;
  for (; i < n; ++i) {
    const uint32_t l = run.logical[i];
    ArrayValue* a = access.get(false);
    if (!a || !a->has(l)) {
      status = MStatus::kInvalidParameter;
      break;
    }
    if (among(touched, l)) {
      if (!dropConnections(run, i, access)) {
        status = MStatus::kFailure;
        break;
      }
      touched = connectedElements(run.array, true);
      a = access.get(false);
      if (!a || !a->has(l)) {
        status = MStatus::kFailure;
        break;
      }
    }
    run.old.push_back(a->numbers[l]);
    a->present[l] = 0;
    --a->count;
    access.changed = true;
  }
  run.done = i;
  access.markDirty();
  return status;
}

MStatus takeBackWrites(ElementRun& run) {
  const std::vector<uint32_t> fed = connectedElements(run.array, false);
  const Attribute& attribute = *HostAccess::plugAttribute(run.array);
  ArrayAccess access{run.array};
  MStatus result;
  for (size_t i = run.done; i-- > 0;) {
    const uint32_t l = run.logical[i];
    if (!run.existed.empty() && run.existed.back() == i) {
      run.existed.pop_back();
      const double old = run.old.back();
      run.old.pop_back();
      ArrayValue* a = among(fed, l) ? nullptr : access.get(true);
      if (!a || !a->ensure(l)) {
        result = among(fed, l) ? MStatus::kFailure : MStatus::kInvalidParameter;
        continue;
      }
      a->numbers[l] = coerceNumber(attribute, old);
    } else {
      ArrayValue* a = access.get(false);
      if (!a || !a->erase(l)) {
        result = MStatus::kFailure;
        continue;
      }
    }
    access.changed = true;
  }
  access.markDirty();
  run.done = 0;
  return result;
}

MStatus takeBackRemovals(ElementRun& run) {
  forgetFailedDrops(run);
  ArrayAccess access{run.array};
  MStatus result;
  std::string error;
  for (size_t i = run.done; i-- > 0;) {
    const bool dropped = !run.dropped.empty() && run.dropped.back().first == i;
    ArrayValue* a = access.get(true);
    const double old = run.old.back();
    run.old.pop_back();
    if (a && a->ensure(run.logical[i])) {
      a->numbers[run.logical[i]] = old;
      access.changed = true;
      if (dropped) {
        access.forget();
        for (const auto& c : run.dropped.back().second) connectPlugs(c.source, c.dest, error);
      }
    } else {
      // As a single removal: the element not back, its connections not made again.
      result = MStatus::kFailure;
    }
    if (dropped) run.dropped.pop_back();
  }
  access.markDirty();
  run.done = 0;
  return result;
}

}  // namespace

MStatus ElementRun::apply() { return kind == Kind::Write ? applyWrites(*this) : applyRemovals(*this); }

MStatus ElementRun::takeBack() { return kind == Kind::Write ? takeBackWrites(*this) : takeBackRemovals(*this); }

}  // namespace quilhost_detail
