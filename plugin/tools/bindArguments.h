#pragma once
#include <optional>
#include <string>

#include "binding/bindingFile.h"

/// What one call of quilMorphBind asks for, as plain values: one action and its files.
struct BindArguments {
  enum class Action { Bind, Import, Export, Query };
  Action action = Action::Bind;
  quil::io::BindingMethod method = quil::io::BindingMethod::Surface;
  std::optional<double> maxDistance;
  /// Bind: where the report, its picture and the binding go (empty: not written). Import: the file read.
  /// Export: the file written.
  std::string report, reportImage, binding;
};

/// The action a set of flags names, or the reason it is refused. Flags are given by long name, each
/// with its argument when it has one; absent flags are empty.
struct GivenFlags {
  bool query = false, summary = false;
  std::optional<std::string> method, report, reportImage, exportFile, importFile;
  std::optional<double> maxDistance;
};

/// @param[in]  flags  the flags the call was given
/// @param[out] out    the action
/// @param[out] error  why the combination is refused
/// @return true when the flags name exactly one action
bool bindArgumentsOf(const GivenFlags& flags, BindArguments& out, std::string& error);
