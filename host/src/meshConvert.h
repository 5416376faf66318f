#pragma once
#include <memory>
#include <string>

#include "common/mesh.h"
#include "host/src/hostModel.h"

namespace quilhost_detail {

/// Checks a mesh given as plain lists and makes the host's mesh data of it;
/// null with a reason when an index or count does not fit.
std::shared_ptr<MeshData> makeMeshData(quil::Mesh mesh, std::string& error);

}  // namespace quilhost_detail
