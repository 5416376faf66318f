#pragma once
// The generated scenes both modules are run on.
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "common/mesh.h"

namespace equality {

/// Everything one deformer evaluation reads: preMesh and inMesh (the target, same UVs,
/// different positions), the deformed mesh and its painted weights.
struct EqualityScene {
  quil::Mesh pre;
  quil::Mesh in;
  quil::Mesh deformed;
  std::vector<float> weights;
  /// The deformer's set, ascending; every vertex when not partial.
  bool partial = false;
  std::vector<int32_t> members;
};

/// A named scene builder.
struct SceneCase {
  std::string name;
  EqualityScene (*build)();
};

/// Shows a scene case in test output by its name.
inline void PrintTo(const SceneCase& sceneCase, std::ostream* out) { *out << sceneCase.name; }

/// @return every scene, each deforming at least 1211 vertices (so that vertex 1210 is traced)
const std::vector<SceneCase>& sceneCases();

}  // namespace equality
