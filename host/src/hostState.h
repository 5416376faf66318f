#pragma once
// Process-wide state of the stand-in host: registered types, live nodes,
// listeners and deliberate failures.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <quilhost/hostCall.h>
#include <quilhost/hostEvent.h>

#include "hostModel.h"

namespace quilhost_detail {

struct HostState {
  std::vector<std::unique_ptr<NodeType>> types;
  NodeType* initializing = nullptr;  // the type whose initialize is running
  std::vector<std::shared_ptr<NodeRecord>> nodes;
  std::vector<std::pair<int, quilhost::HostListener>> listeners;
  int nextListener = 1;
  std::map<std::pair<quilhost::HostCall, std::string>, int> failures;  // remaining count, -1 for always
  // Adds the deformer base class attributes to a type being registered (set by OpenMayaAnim).
  void (*addDeformerAttributes)(NodeType&) = nullptr;

  NodeType* typeById(unsigned int id);
  NodeType* typeByName(const std::string& name);
};

HostState& hostState();

/// Sends an event to every listener.
void emit(const quilhost::HostEvent& event);

/// Whether a call on this attribute is to fail now (counts the failure down).
bool shouldFail(quilhost::HostCall call, const std::string& attributeName = std::string());

}  // namespace quilhost_detail
