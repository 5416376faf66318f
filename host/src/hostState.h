#pragma once
// Process-wide state of the stand-in host: registered types, live nodes,
// listeners and deliberate failures.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <quilhost/hostCall.h>
#include <quilhost/hostEvent.h>

#include <maya/MPxCommand.h>

#include "host/src/commandModel.h"
#include "host/src/hostModel.h"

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

  // Registered commands, the last command's result, the undo queue (commands before undoNext are
  // done, those after it undone) and the active selection.
  std::vector<CommandType> commands;
  CommandResult result;
  std::vector<std::unique_ptr<MPxCommand>> undoQueue;
  size_t undoNext = 0;
  std::vector<SelectionItem> activeSelection;
  // Connections between plugs of nodes, in the order they were made.
  struct Connection {
    MPlug source;
    MPlug dest;
  };
  std::vector<Connection> connections;
  // What the session does for the built-in commands and for reading a deformer's output.
  std::function<bool(const std::string& name, bool quiet, std::string& loaded, std::string& error)> loadPlugin;
  std::function<bool(const std::string& name)> pluginLoaded;
  std::function<MStatus(NodeRecord*, unsigned int multiIndex)> evaluateOutput;
  std::function<MObject(const std::string& name)> findPlugin;

  NodeType* typeById(unsigned int id);
  const CommandType* command(const std::string& name) const;
  NodeType* typeByName(const std::string& name);
};

HostState& hostState();

/// The plug feeding this one, or null; the plugs it feeds.
const MPlug* sourceOf(const MPlug& dest);
std::vector<MPlug> destinationsOf(const MPlug& source);
/// Connects two plugs (the node's connectionMade hears of it on both ends); false with the reason.
bool connectPlugs(const MPlug& source, const MPlug& dest, std::string& error);
bool disconnectPlugs(const MPlug& source, const MPlug& dest);
/// The mesh a plug holds, following its connection upstream and evaluating a deformer's output first.
std::shared_ptr<MeshData> plugMesh(const MPlug& plug, MStatus& status);
/// Whether an element plug's element exists; removing it (its value kept) and putting it back.
struct ElementCopy {
  bool numeric = false;
  double number = 0.0;
  std::shared_ptr<Value> value;
};
bool elementExists(const MPlug& element);
/// Makes the elements a plug names exist, as a connection to it does.
void ensurePlug(const MPlug& plug);
bool removeElement(const MPlug& element, ElementCopy& saved);
/// The elements of an array plug's attribute (for a child of an array element, inside that element, made
/// when asked to create it); null when there are none.
ArrayValue* arrayValue(const MPlug& array, bool create);
bool restoreElement(const MPlug& element, const ElementCopy& saved);
/// The mesh a plug itself holds (no connection followed), and setting it.
std::shared_ptr<MeshData> storedMesh(const MPlug& plug);
bool setStoredMesh(const MPlug& plug, std::shared_ptr<MeshData> mesh);
/// The shape whose mesh reaches input[index] of a deformer, and the one outputGeometry[index] reaches,
/// through any deformers between; null for none. The plug indices of outputGeometry[] that reach a shape.
NodeRecord* inputShape(NodeRecord* deformer, unsigned int index);
NodeRecord* outputShape(NodeRecord* deformer, unsigned int index);
std::vector<unsigned int> outputIndices(NodeRecord* deformer);
/// Forgets every connection of a node that goes away.
void dropConnections(const NodeRecord* node);

/// Sends an event to every listener.
void emit(const quilhost::HostEvent& event);

/// Whether a call on this attribute is to fail now (counts the failure down).
bool shouldFail(quilhost::HostCall call, const std::string& attributeName = std::string());

}  // namespace quilhost_detail
