#pragma once
// What a modifier queues: single changes, and runs of element changes of one numeric array.
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <quilhost/hostAccess.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/src/compactLists.h"
#include "host/src/hostModel.h"
#include "host/src/hostState.h"

namespace quilhost_detail {

/// Element writes, or element removals with one breakConnections, queued one after another on one numeric
/// array (one node, attribute and parent element). A command restoring a binding queues millions of them:
/// kept as plain lists, the array found once per run, connections looked at once per run.
struct ElementRun {
  enum class Kind : unsigned char { Write, Remove };
  Kind kind = Kind::Write;
  bool breakConnections = false;
  MPlug array;  // the array plug itself
  LogicalList logical;
  NumberList number;  // a write's value as queued
  // Of the elements done, in order: each removed element's value; for writes, the positions of the
  // elements that existed before and their old values (a binding is mostly written into empty arrays).
  NumberList old;
  std::vector<size_t> existed;
  // A removal's broken connections, by position in the run, ascending; few elements have any.
  std::vector<std::pair<size_t, std::vector<HostState::Connection>>> dropped;
  size_t done = 0;  // the elements applied: always the first ones

  bool sameArray(const MPlug& element) const {
    return quilhost::HostAccess::plugNode(element) == quilhost::HostAccess::plugNode(array) &&
           quilhost::HostAccess::plugAttribute(element) == quilhost::HostAccess::plugAttribute(array) &&
           quilhost::HostAccess::plugParentLogical(element) == quilhost::HostAccess::plugParentLogical(array);
  }
  /// Applies the elements not yet done, in order; stops at the first that fails.
  MStatus apply();
  /// Takes back the elements done, last first; the status of the first one queued that could not be.
  MStatus takeBack();
};

/// What only some single changes need: a connection's other end, a mesh, a command, the connections a
/// removal broke.
struct ModifierOpExtra {
  MPlug other;  // a connection's destination
  std::shared_ptr<MeshData> mesh;
  std::shared_ptr<MeshData> oldMesh;
  std::string command;
  std::vector<HostState::Connection> dropped;
};

/// One queued change, and what undoing it needs.
struct ModifierOp {
  enum class Kind : unsigned char { Connect, Disconnect, SetNumber, SetMesh, RemoveElement, Command, Run };
  Kind kind = Kind::SetNumber;
  bool breakConnections = false;
  bool done = false;
  // Before the change: whether the element existed, its value, the element a removal took.
  bool existed = false;
  MPlug plug;  // the plug changed, or a connection's source
  double number = 0.0;
  double oldNumber = 0.0;
  ElementCopy removed;
  std::unique_ptr<ModifierOpExtra> extra;
  std::unique_ptr<ElementRun> run;

  ModifierOpExtra& more() {
    if (!extra) extra = std::make_unique<ModifierOpExtra>();
    return *extra;
  }
};

struct ModifierOps {
  std::deque<ModifierOp> ops;
  ElementRun* open = nullptr;  // the last change queued, when it is a run: the next element may join it

  void push(ModifierOp&& op) {
    ops.push_back(std::move(op));
    open = ops.back().run.get();
  }
};

/// The connections of an element, its own and its children's, in the order they were made.
std::vector<HostState::Connection> connectionsOf(const MPlug& element);

}  // namespace quilhost_detail
