#pragma once
// A session with the quilMorph type registered, one node of it, and what the
// host showed while the test ran.
#include <maya/MObject.h>
#include <quilhost/session.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/mesh.h"

namespace nodetest {

/// Where the node type comes from.
enum class Registration {
  Module,           ///< the level's module, fast search
  ReferenceModule,  ///< the level's module built with the reference search
  StaticClass       ///< the class linked into the test, for access to its statics
};

inline void PrintTo(Registration r, std::ostream* os) {
  *os << (r == Registration::Module            ? "Module"
          : r == Registration::ReferenceModule ? "ReferenceModule"
                                               : "StaticClass");
}

/// The six stored attributes, in load order.
extern const char* const kStoredAttributes[6];

/// The six info lines of a load from the stored attributes, in order.
std::vector<std::string> loadingLines();

/// The progress display of a first build that made `steps` steps, as this
/// level's transcript lines (commands at 201502, progress events at 201600).
std::vector<std::string> shownProgress(int steps);

/// Session, transcript and one quilMorph node.
class Rig {
 public:
  explicit Rig(Registration registration = Registration::Module);

  /// Whether the type is registered and the node made; `error` says why not.
  bool ready() const { return !node.isNull(); }
  /// Connects preMesh and inMesh and attaches the deformed geometry at input[multiIndex].
  bool bind(const quil::Mesh& pre, const quil::Mesh& in, const quil::Mesh& deformed, unsigned int multiIndex = 0);
  /// Sets absolute, sameTopo and envelope.
  bool setModes(bool sameTopo, bool absolute, float envelope = 1.0f);
  /// A further node of the same type.
  MObject another();

  /// Info lines shown since the transcript was last cleared.
  std::vector<std::string> infos() const;
  /// Commands and progress events since the transcript was last cleared, as transcript lines.
  std::vector<std::string> progress() const;
  std::vector<std::string> stderrLines() const;
  /// Logical indices and values of a stored attribute.
  std::vector<uint32_t> storedIndices(const char* attribute) const { return storedIndices(node, attribute); }
  std::vector<uint32_t> storedIndices(const MObject& of, const char* attribute) const;
  std::vector<double> storedValues(const char* attribute) const { return storedValues(node, attribute); }
  std::vector<double> storedValues(const MObject& of, const char* attribute) const;

  quilhost::Session session;
  quilhost::Transcript transcript{session};
  MObject node;
  std::string error;
};

}  // namespace nodetest
