/*
 * Turns the flags of one call into a single action with its files, or into the reason for refusing
 * them. A query is settled first, then a stray summary, an import and a bare export; whatever
 * remains is a bind, so a call without flags binds too. It works on plain values and needs no host
 * object.
 */
#include "plugin/tools/bindArguments.h"

#include <cmath>

#include "binding/faceBindInput.h"

namespace {

bool bindFlagsGiven(const GivenFlags& f) { return f.method || f.maxDistance || f.report || f.reportImage; }

bool refuse(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

bool queryOf(const GivenFlags& f, BindArguments& out, std::string& error) {
  if (!f.summary) return refuse(error, "-query needs -summary");
  if (bindFlagsGiven(f) || f.exportFile || f.importFile) return refuse(error, "-query takes only -summary");
  out.action = BindArguments::Action::Query;
  return true;
}

bool bindOf(const GivenFlags& f, BindArguments& out, std::string& error) {
  if (f.method && *f.method != "node" && *f.method != "faces" && *f.method != "surface")
    return refuse(error, "-method " + *f.method + " is none of node, faces, surface");
  out.action = BindArguments::Action::Bind;
  // An empty name was refused above, so an empty string here means that -method was not given.
  out.method = bindingMethodOf(f.method.value_or(""));
  // Infinity would pass the comparison with 0, so isfinite has to turn it away.
  if (f.maxDistance && !(std::isfinite(*f.maxDistance) && *f.maxDistance >= 0.0))
    return refuse(error, "-maxDistance must be a distance of 0 or more");
  // The node's own search happens in its next evaluation: there is nothing yet to limit, report or export.
  if (out.method == quil::io::BindingMethod::Node && (f.maxDistance || f.report || f.reportImage || f.exportFile))
    return refuse(error, "-method node takes none of -maxDistance, -report, -reportImage, -export");
  out.maxDistance = f.maxDistance;
  out.report = f.report.value_or("");
  out.reportImage = f.reportImage.value_or("");
  out.binding = f.exportFile.value_or("");
  return true;
}

}  // namespace

bool bindArgumentsOf(const GivenFlags& f, BindArguments& out, std::string& error) {
  // Clears what an earlier use left. After a refusal out may be partly filled, so read it only on
  // true.
  out = BindArguments();
  if (f.query) return queryOf(f, out, error);
  if (f.summary) return refuse(error, "-summary is a query: give -query too");
  if (f.importFile) {
    if (bindFlagsGiven(f) || f.exportFile) return refuse(error, "-import takes no other flag");
    out.action = BindArguments::Action::Import;
    out.binding = *f.importFile;
    return true;
  }
  // With a bind flag beside it, as in -method faces -export, the call goes on to bindOf, which
  // binds and also writes the new binding.
  if (f.exportFile && !bindFlagsGiven(f)) {
    out.action = BindArguments::Action::Export;
    out.binding = *f.exportFile;
    return true;
  }
  return bindOf(f, out, error);
}
