#pragma once
// The names the choice options of the command line take, each with the value it stands for, in the order
// the messages for a bad name list them.
#include <string>
#include <utility>
#include <vector>

#include "binding/bindingFile.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/moduleChoice.h"

template <typename E>
using Choices = std::vector<std::pair<std::string, E>>;

/// --method
inline const Choices<quil::io::BindingMethod>& methodChoices() {
  static const Choices<quil::io::BindingMethod> choices = {{"node", quil::io::BindingMethod::Node},
                                                           {"faces", quil::io::BindingMethod::Faces},
                                                           {"surface", quil::io::BindingMethod::Surface}};
  return choices;
}

/// --search
inline const Choices<SearchKind>& searchChoices() {
  static const Choices<SearchKind> choices = {{"fast", SearchKind::fast}, {"reference", SearchKind::reference}};
  return choices;
}

/// --normals
inline const Choices<NormalsMode>& normalsChoices() {
  static const Choices<NormalsMode> choices = {{"recompute", NormalsMode::recompute}, {"keep", NormalsMode::keep}};
  return choices;
}
