#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>

#include <quilhost/hostCall.h>
#include <quilhost/hostEvent.h>

#include "common/mesh.h"

namespace quilhost {

/// The host side of the stand-in: what the application does around a plug-in.
/// One session at a time; it owns every node, module and registered type, and
/// while it lives it tees std::cout and std::cerr into its events.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// The API level of this host: "201502", "201600" or "20240000".
  static const char* apiLevel();

  /// Loads a module (dlopen), checks its MApiVersion and calls initializePlugin.
  bool loadModule(const std::string& path, std::string& error);
  /// Calls uninitializePlugin of a loaded module and unloads it; false when it refuses.
  bool unloadModule(const std::string& path, std::string& error);
  /// The status the module's last entry point returned.
  MStatus lastEntryStatus() const { return lastEntryStatus_; }
  /// The folder loadPlugin looks in for a module given by name (NAME.so there).
  void setModuleFolder(const std::string& folder);
  /// Takes back the last undoable command run with undo enabled, and does it again; kNotFound when
  /// there is none to take back (or to do again).
  MStatus undo();
  MStatus redo();
  /// How many commands undo and redo can step through now.
  size_t undoableCount() const;
  size_t redoableCount() const;

  /// A module object for entry points linked into this executable.
  MObject pluginObject(const std::string& name);

  /// What a module's entry points gave each MFnPlugin made on its module object, in order, as
  /// {vendor, version, required API version}; kept after the module is unloaded, until it loads again.
  std::vector<std::vector<std::string>> pluginIdentities(const std::string& path) const;
  /// How registerNode was called for a type: its kind and, when one was passed, its classification.
  struct TypeRegistration {
    MPxNode::Type kind = MPxNode::kDependNode;
    bool classified = false;
    std::string classification;
  };
  bool typeRegistration(const std::string& typeName, TypeRegistration& out) const;

  MObject createNode(const std::string& typeName, std::string& error);
  /// A mesh shape (type "mesh": inMesh, outMesh) named NAMEShape under a transform NAME, holding the mesh; its
  /// outMesh gives inMesh's mesh while inMesh has a connection.
  MObject createMeshShape(const std::string& name, quil::Mesh mesh, std::string& error);
  /// Connects plugs by name ("node.attr[2].child"), as the host's connectAttr does.
  bool connectAttr(const std::string& source, const std::string& dest, std::string& error);
  void deleteNode(const MObject& node);
  MPxNode* userNode(const MObject& node) const;
  bool typeRegistered(const std::string& typeName) const;

  /// Plain attribute values by long or short name.
  bool setNumber(const MObject& node, const std::string& attribute, double value);
  bool getNumber(const MObject& node, const std::string& attribute, double& value) const;
  /// Elements of a numeric array attribute.
  bool setElement(const MObject& node, const std::string& attribute, uint32_t logical, double value);
  bool getElement(const MObject& node, const std::string& attribute, uint32_t logical, double& value) const;
  bool removeElement(const MObject& node, const std::string& attribute, uint32_t logical);
  std::vector<uint32_t> elementIndices(const MObject& node, const std::string& attribute) const;
  /// Replaces every element of a numeric array attribute.
  bool setArray(const MObject& node, const std::string& attribute, const std::vector<uint32_t>& logical,
                const std::vector<double>& values);
  bool getArray(const MObject& node, const std::string& attribute, std::vector<uint32_t>& logical,
                std::vector<double>& values) const;

  /// Connects mesh data to a mesh attribute such as inMesh; the node's connectionMade runs.
  bool connectMesh(const MObject& node, const std::string& attribute, quil::Mesh mesh, std::string& error);
  bool disconnect(const MObject& node, const std::string& attribute);
  bool isConnected(const MObject& node, const std::string& attribute) const;
  /// Attaches the geometry to deform at input[multiIndex].inputGeom.
  bool setInputGeometry(const MObject& node, unsigned int multiIndex, quil::Mesh mesh, std::string& error);
  /// Gives input[multiIndex] a membership: the deformer's set holds only these vertices (any order;
  /// no repeats, none negative, none past the input geometry's points). The node's setModifiedCallback
  /// hears of the vertices that joined (listAdded true), then of those that left.
  bool setMembership(const MObject& node, unsigned int multiIndex, const std::vector<int32_t>& vertices,
                     std::string& error);
  /// Every point of input[multiIndex] is a member again; setModifiedCallback hears of the change.
  bool clearMembership(const MObject& node, unsigned int multiIndex);
  /// The members of input[multiIndex], ascending; false when every point is one.
  bool membership(const MObject& node, unsigned int multiIndex, std::vector<int32_t>& vertices) const;
  /// Paints weightList[multiIndex].weights, one per point.
  bool paintWeights(const MObject& node, unsigned int multiIndex, const std::vector<float>& weights);

  /// Evaluates the deformer for one input: copies the input geometry to the
  /// output, then calls deform with an iterator over the output's points.
  MStatus evaluate(const MObject& node, unsigned int multiIndex);
  /// The two halves of evaluate, for benchmarks.
  bool prepareOutput(const MObject& node, unsigned int multiIndex);
  MStatus runDeform(const MObject& node, unsigned int multiIndex);
  /// Output points, 3 per vertex; empty when never evaluated.
  std::vector<double> outputPoints(const MObject& node, unsigned int multiIndex) const;
  /// Points of the mesh a (non-array) mesh attribute holds, 3 per vertex; empty when it holds none.
  std::vector<double> meshPoints(const MObject& node, const std::string& attribute) const;
  bool isDirty(const MObject& node, const std::string& attribute) const;

  /// Whether what plug-ins write to std::cout also reaches this process's standard output (on by
  /// default, as in the host); it is a Stdout event either way. An application that owns its
  /// standard output, as a command-line tool does, turns it off and shows those lines itself.
  void forwardStandardOutput(bool forward);

  int addListener(HostListener listener);
  void removeListener(int id);

  /// Makes a host call fail: `times` calls, or every call when negative.
  void failCall(HostCall call, const std::string& attribute = std::string(), int times = -1);
  void clearFailures();

  /// Writes every storable value of every node (atomically: temporary file, then rename).
  bool saveScene(const std::string& path, std::string& error) const;
  /// Recreates the nodes of a saved scene; the modules must be loaded. Refuses a
  /// damaged file before changing anything.
  bool loadScene(const std::string& path, std::vector<MObject>& nodes, std::string& error);

  std::vector<MObject> nodes() const;

 private:
  // loadPlugin by name or path; the loaded module by its name or path, or a null object.
  bool loadByName(const std::string& name, bool quiet, std::string& loaded, std::string& error);
  MObject findModule(const std::string& name) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  MStatus lastEntryStatus_;
};

/// Keeps every event of a session in order, for tests and logs.
class Transcript {
 public:
  explicit Transcript(Session& session);
  ~Transcript();
  const std::vector<HostEvent>& events() const { return events_; }
  /// The events as transcript lines (formatEvent).
  std::vector<std::string> lines() const;
  /// Only the events of one kind, as text.
  std::vector<std::string> texts(HostEvent::Kind kind) const;
  void clear() { events_.clear(); }

 private:
  Session& session_;
  int id_ = 0;
  std::vector<HostEvent> events_;
};

}  // namespace quilhost
