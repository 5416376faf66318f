/*
 * Answers what kind of object a handle holds and which broader kinds it also counts as; a null
 * handle reports kInvalid.
 */
#include <maya/MObject.h>

#include "host/src/hostModel.h"

MObject MObject::kNullObj;

MFn::Type MObject::apiType() const { return impl_ ? impl_->apiType() : MFn::kInvalid; }

bool MObject::hasFn(MFn::Type type) const {
  MFn::Type own = apiType();
  if (own == type) return true;
  // Every attribute kind is also an attribute.
  if (type == MFn::kAttribute) {
    return own == MFn::kNumericAttribute || own == MFn::kTypedAttribute || own == MFn::kCompoundAttribute;
  }
  // The question runs from broad to specific: a kMesh object matches kDependencyNode but not
  // kGeometryFilt.
  switch (type) {
    case MFn::kDependencyNode: return own == MFn::kPluginDeformerNode || own == MFn::kMesh || own == MFn::kSet;
    case MFn::kGeometryFilt: return own == MFn::kPluginDeformerNode;
    case MFn::kSingleIndexedComponent: return own == MFn::kMeshVertComponent;
    default: return false;
  }
}
