#include "plugin/tools/storedArrayPlugs.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>

// The host API has no call that sets a whole multi attribute, or removes one, undoably: each element is
// one plug and one modifier call. So a point costs, in each of the six arrays that hold it, one
// elementByLogicalIndex and one newPlugValueInt or newPlugValueFloat to write it, and one
// elementByLogicalIndex and one removeMultiInstance to remove it; an unbound point is in the three point
// arrays only.

namespace {
MPlug arrayPlug(const MObject& node, std::size_t k) {
  return MFnDependencyNode(node).findPlug(quil::io::kStoredArrayNames[k], true);
}
}  // namespace

void readStoredArray(const MObject& node, std::size_t k, quil::io::StoredArray& array) {
  MPlug plug = arrayPlug(node, k);
  MIntArray indices;
  plug.getExistingArrayAttributeIndices(indices);
  array.logical.resize(indices.length());
  array.values.resize(indices.length());
  for (unsigned int i = 0; i < indices.length(); ++i) {
    array.logical[i] = static_cast<std::uint32_t>(indices[i]);
    array.values[i] = plug.elementByLogicalIndex(array.logical[i]).asDouble();
  }
}

void queueStoredArraysRemoval(const MObject& node, MDGModifier& modifier) {
  for (std::size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    MPlug plug = arrayPlug(node, k);
    MIntArray indices;
    plug.getExistingArrayAttributeIndices(indices);
    for (unsigned int i = 0; i < indices.length(); ++i)
      modifier.removeMultiInstance(plug.elementByLogicalIndex(static_cast<unsigned int>(indices[i])), true);
  }
}

void queueStoredArraysWrite(const MObject& node, const std::vector<quil::Correspondence>& points,
                            MDGModifier& modifier) {
  // One array at a time: the six together would be three times the binding's own size.
  quil::io::StoredArray array;
  for (std::size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    quil::io::storedArrayFromPoints(points, k, array);
    MPlug plug = arrayPlug(node, k);
    for (std::size_t i = 0; i < array.logical.size(); ++i) {
      MPlug element = plug.elementByLogicalIndex(array.logical[i]);
      if (k < 3) {
        modifier.newPlugValueInt(element, static_cast<int>(array.values[i]));
      } else {
        modifier.newPlugValueFloat(element, static_cast<float>(array.values[i]));
      }
    }
  }
}
