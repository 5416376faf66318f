/*
 * Builds command text for the host and runs or wires things through a session; a failed step comes
 * back as false with a text in error.
 */
#include "tools/quilmorph/hostCommand.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MString.h>

#include "tools/quilmorph/selfPath.h"

std::string hostString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // The backslash needs escaping too, or a text ending in one would swallow the closing quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool hostStringCarries(const std::string& text) {
  // The explicit length 2 keeps the NUL in the searched set; without it the literal would end at
  // the newline.
  return text.find_first_of(std::string("\n\0", 2)) == std::string::npos;
}

std::string nodeName(const MObject& node) { return MFnDependencyNode(node).name().asChar(); }

bool connectPreShape(quilhost::Session& session, const MObject& node, quil::Mesh pre, std::string& error) {
  if (session.createMeshShape("quilMorphPre", std::move(pre), error).isNull()) return false;
  // Relies on the session naming the shape after the given name plus "Shape".
  return session.connectAttr("quilMorphPreShape.outMesh", nodeName(node) + ".preMesh", error);
}

bool connectOutputShape(quilhost::Session& session, const MObject& node, std::string& error) {
  if (session.createMeshShape("quilMorphOut", quil::Mesh(), error).isNull()) return false;
  return session.connectAttr(nodeName(node) + ".outputGeometry[0]", "quilMorphOutShape.inMesh", error);
}

bool loadToolsModule(quilhost::Session& session, ApiLevel api, std::string& error) {
  return session.loadModule(toolsModulePath(api), error);
}

bool runHostCommand(quilhost::Session& session, const std::string& line, std::string& result, std::string& error) {
  std::string lastError;
  // The listener writes to a local, so it is removed before this function returns.
  const int id = session.addListener([&](const quilhost::HostEvent& e) {
    if (e.kind == quilhost::HostEvent::Kind::Error) lastError = e.text;
  });
  MString value;
  const bool ok = MGlobal::executeCommand(MString(line.c_str()), value, false, false);
  session.removeListener(id);
  result = value.asChar();
  // Filled on success too, so callers go by the returned bool.
  error = lastError.empty() ? "the host refused " + line : lastError;
  return ok;
}
