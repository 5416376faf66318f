#include "tests/node/rig.h"

#define MNoVersionString  // not a module: it exports no API level
#include <maya/MFnPlugin.h>
#include <maya/MTypes.h>

#include "node/quilMorphDeformer.h"

namespace nodetest {

const char* const kStoredAttributes[6] = {"pointsA", "pointsB", "pointsC", "weightsA", "weightsB", "weightsC"};

std::vector<std::string> loadingLines() {
  return {"Reading pointsA..", "Reading pointsB..", "Reading pointsC..",
          "Reading Lengths..", "Reading Lengths..", "Reading Lengths.."};
}

std::vector<std::string> shownProgress(int steps) {
  std::vector<std::string> lines;
#if MAYA_API_VERSION >= 201600
  lines = {"progress: begin", "progress: range 0 25", "progress: set 0"};
  for (int k = 1; k <= steps; ++k) lines.push_back("progress: set " + std::to_string(k));
  lines.push_back("progress: end");
#else
  lines.push_back(
      "command:  progressWindow -title \"quilMorph\" -progress 0 -status \"Finding corresponding points and "
      "calculating weights...\" -maxValue 25 -isInterruptable false;");
  for (int k = 1; k <= steps; ++k) lines.push_back("command: progressWindow -edit -step 1;");
  lines.push_back("command: progressWindow -edit -endProgress;");
#endif
  return lines;
}

Rig::Rig(Registration registration) {
  switch (registration) {
    case Registration::Module:
      if (!session.loadModule(QUIL_PLUGIN_PATH, error)) return;
      break;
    case Registration::ReferenceModule:
      if (!session.loadModule(QUIL_REFERENCE_PLUGIN_PATH, error)) return;
      break;
    case Registration::StaticClass: {
      MObject plugin = session.pluginObject("nodeTests");
      MFnPlugin fn(plugin, "Velunder", "1.0", "Any");
      MStatus status = fn.registerNode(quilMorphDeformer::typeName, quilMorphDeformer::id, quilMorphDeformer::creator,
                                       quilMorphDeformer::initialize, MPxNode::kDeformerNode);
      if (!status) {
        error = "registerNode: " + std::string(status.errorString().asChar());
        return;
      }
      break;
    }
  }
  node = session.createNode("quilMorph", error);
  transcript.clear();
}

bool Rig::bind(const quil::Mesh& pre, const quil::Mesh& in, const quil::Mesh& deformed, unsigned int multiIndex) {
  return session.connectMesh(node, "preMesh", pre, error) && session.connectMesh(node, "inMesh", in, error) &&
         session.setInputGeometry(node, multiIndex, deformed, error);
}

bool Rig::setModes(bool sameTopo, bool absolute, float envelope) {
  return session.setNumber(node, "sameTopo", sameTopo ? 1.0 : 0.0) &&
         session.setNumber(node, "absolute", absolute ? 1.0 : 0.0) &&
         session.setNumber(node, "envelope", static_cast<double>(envelope));
}

MObject Rig::another() { return session.createNode("quilMorph", error); }

std::vector<std::string> Rig::infos() const { return transcript.texts(quilhost::HostEvent::Kind::Info); }

std::vector<std::string> Rig::progress() const {
  std::vector<std::string> lines;
  for (const std::string& line : transcript.lines()) {
    if (line.rfind("command: ", 0) == 0 || line.rfind("progress: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Rig::stderrLines() const { return transcript.texts(quilhost::HostEvent::Kind::Stderr); }

std::vector<uint32_t> Rig::storedIndices(const MObject& of, const char* attribute) const {
  return session.elementIndices(of, attribute);
}

std::vector<double> Rig::storedValues(const MObject& of, const char* attribute) const {
  std::vector<uint32_t> logical;
  std::vector<double> values;
  session.getArray(of, attribute, logical, values);
  return values;
}

}  // namespace nodetest
