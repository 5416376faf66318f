#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "binding/bindingFile.h"
#include "binding/readFile.h"
#include "tools/quilmorph/moduleChoice.h"

/// What both subcommands are given: BASE and PRE, the binding file, the module, how a binding is made and
/// reported, what the terminal and the host log show, and how much one input file may hold.
struct RunOptions {
  std::string base;
  std::string pre;
  /// deform: reused when it exists, made otherwise (empty: none); bind: written
  std::string binding;
  ApiLevel api = ApiLevel::v201600;
  SearchKind search = SearchKind::fast;
  std::string plugin;
  std::string hostLog;
  bool quiet = false;
  /// print the host's other info lines too
  bool verbose = false;
  /// how to bind; not given: a binding made then is made by Surface, a binding file is restored with the
  /// method it records
  std::optional<quil::io::BindingMethod> method;
  /// faces, surface: a point whose bound PRE point is farther than this in 3D is left unbound
  std::optional<double> maxDistance;
  /// the binding report, one row per BASE vertex; and the UV picture of it
  std::string report;
  std::string reportImage;
  /// the most bytes one input file may hold (--max-input-size)
  std::uint64_t maxInputSize = quil::io::kDefaultMaxInputSize;
};

/// What `quilmorph bind` was asked to do: a binding file for BASE on PRE, deforming nothing.
struct BindOptions : RunOptions {};
