// Connections between plugs: at most one source for a plug, any number of destinations.
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;

namespace quilhost_detail {

namespace {
bool sameKind(const Attribute& a, const Attribute& b) {
  if (a.kind != b.kind) return false;
  return a.kind == Attribute::Kind::Typed ? a.dataType == b.dataType : a.kind == Attribute::Kind::Numeric;
}

// A plug that stands for one value: not a whole array, not a compound.
bool isValuePlug(const MPlug& p) {
  const Attribute* a = HostAccess::plugAttribute(p);
  return a && a->kind != Attribute::Kind::Compound && (!a->array || HostAccess::plugLogical(p) >= 0) &&
         (!a->parent || !a->parent->array || HostAccess::plugParentLogical(p) >= 0);
}
}  // namespace

const MPlug* sourceOf(const MPlug& dest) {
  for (const auto& c : hostState().connections) {
    if (c.dest == dest) return &c.source;
  }
  return nullptr;
}

std::vector<MPlug> destinationsOf(const MPlug& source) {
  std::vector<MPlug> out;
  for (const auto& c : hostState().connections) {
    if (c.source == source) out.push_back(c.dest);
  }
  return out;
}

bool connectPlugs(const MPlug& source, const MPlug& dest, std::string& error) {
  if (!isValuePlug(source) || !isValuePlug(dest)) {
    error = "only plugs of single values connect";
    return false;
  }
  const Attribute& from = *HostAccess::plugAttribute(source);
  const Attribute& to = *HostAccess::plugAttribute(dest);
  if (!from.readable || !to.writable || !to.connectable || !from.connectable) {
    error = "the source is not readable or the destination not writable";
    return false;
  }
  if (!sameKind(from, to)) {
    error = "the plugs hold different kinds of data";
    return false;
  }
  if (sourceOf(dest)) {
    error = std::string(dest.name().asChar()) + " already has an incoming connection";
    return false;
  }
  if (source == dest) {
    error = "a plug cannot feed itself";
    return false;
  }
  ensurePlug(source);
  ensurePlug(dest);
  hostState().connections.push_back({source, dest});
  NodeRecord* destNode = HostAccess::plugNode(dest);
  NodeRecord* sourceNode = HostAccess::plugNode(source);
  destNode->markDirty(&to);
  if (destNode->user) destNode->user->connectionMade(dest, source, false);
  if (sourceNode->user) sourceNode->user->connectionMade(source, dest, true);
  return true;
}

bool disconnectPlugs(const MPlug& source, const MPlug& dest) {
  auto& list = hostState().connections;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.source == source && c.dest == dest; });
  if (it == list.end()) return false;
  list.erase(it);
  NodeRecord* destNode = HostAccess::plugNode(dest);
  NodeRecord* sourceNode = HostAccess::plugNode(source);
  destNode->markDirty(HostAccess::plugAttribute(dest));
  if (destNode->user) destNode->user->connectionBroken(dest, source, false);
  if (sourceNode->user) sourceNode->user->connectionBroken(source, dest, true);
  return true;
}

void dropConnections(const NodeRecord* node) {
  auto& list = hostState().connections;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& c) {
                              return HostAccess::plugNode(c.source) == node || HostAccess::plugNode(c.dest) == node;
                            }),
             list.end());
}

}  // namespace quilhost_detail
