// Walking a deformer's connections to the shapes it reads and feeds.
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;

namespace quilhost_detail {
namespace {
bool isShape(const NodeRecord* rec) { return rec && rec->user && !rec->transform.empty(); }

MPlug namedPlug(NodeRecord* rec, const char* name, int64_t logical, int64_t parentLogical) {
  const Attribute* a = rec ? rec->type->find(name) : nullptr;
  return a ? HostAccess::plug(rec, a, logical, parentLogical) : MPlug();
}
}  // namespace

/// The shape whose mesh reaches input[index] of a deformer, through any deformers between.
NodeRecord* inputShape(NodeRecord* deformer, unsigned int index) {
  const MPlug* source = sourceOf(namedPlug(deformer, "inputGeometry", -1, index));
  for (int guard = 0; source && guard < 1000; ++guard) {
    NodeRecord* up = HostAccess::plugNode(*source);
    if (isShape(up)) return up;
    const int64_t k = HostAccess::plugLogical(*source);
    if (HostAccess::plugAttribute(*source)->longName != "outputGeometry" || k < 0) return nullptr;
    source = sourceOf(namedPlug(up, "inputGeometry", -1, k));
  }
  return nullptr;
}

/// The shape that outputGeometry[index] of a deformer reaches, through any deformers between.
NodeRecord* outputShape(NodeRecord* deformer, unsigned int index) {
  MPlug from = namedPlug(deformer, "outputGeometry", index, -1);
  for (int guard = 0; !from.isNull() && guard < 1000; ++guard) {
    MPlug next;
    for (const MPlug& d : destinationsOf(from)) {
      NodeRecord* down = HostAccess::plugNode(d);
      if (isShape(down)) return down;
      if (HostAccess::plugAttribute(d)->longName == "inputGeometry" && next.isNull())
        next = namedPlug(down, "outputGeometry", HostAccess::plugParentLogical(d), -1);
    }
    from = next;
  }
  return nullptr;
}

/// The plug indices of outputGeometry[] that reach a shape, ascending.
std::vector<unsigned int> outputIndices(NodeRecord* deformer) {
  std::vector<unsigned int> out;
  const Attribute* a = deformer ? deformer->type->find("outputGeometry") : nullptr;
  quilhost_detail::Value* v = a ? deformer->valueOf(a) : nullptr;
  if (!v || !v->array) return out;
  // Connected elements exist in the host; here a connection alone also counts.
  std::vector<unsigned int> candidates;
  for (const auto& c : hostState().connections) {
    if (HostAccess::plugNode(c.source) == deformer && HostAccess::plugAttribute(c.source) == a)
      candidates.push_back(static_cast<unsigned int>(HostAccess::plugLogical(c.source)));
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (unsigned int k : candidates) {
    if (outputShape(deformer, k)) out.push_back(k);
  }
  return out;
}
}  // namespace quilhost_detail
