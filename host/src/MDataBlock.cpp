/*
 * Resolves attributes to the values stored in a node and hands out handles that point straight at
 * them, so a write through a handle lands in the node. Single values are first refreshed from
 * their upstream connection. Arrays are handed over without such a pull, but the request for one
 * can be made to fail through shouldFail.
 */
#include <maya/MDataBlock.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::Attribute;
using quilhost_detail::Value;

namespace {
const Attribute* attributeOf(const MObject& object) {
  // The cast below is unchecked, so objects that are not attributes have to be turned away first.
  if (!object.hasFn(MFn::kAttribute)) return nullptr;
  return static_cast<const Attribute*>(HostAccess::impl(object).get());
}

// A connected attribute takes its value from upstream, as the host pulls it through the connection; the
// value stays when the connection goes.
void pullFromSource(quilhost_detail::NodeRecord* node, const Attribute* a, Value& v) {
  const MPlug* source = quilhost_detail::sourceOf(HostAccess::plug(node, a, -1, -1));
  if (!source) return;
  MStatus s;
  if (a->isMesh()) {
    // When upstream has no mesh to give, the value from the last pull stays; the same holds for a
    // number that cannot be read.
    if (auto mesh = quilhost_detail::plugMesh(*source, s)) v.mesh = mesh;
  } else if (a->kind == Attribute::Kind::Numeric) {
    double number = 0.0;
    if (source->getValue(number)) v.number = number;
  }
}
}  // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* ReturnStatus) {
  const Attribute* a = attributeOf(attribute);
  Value* v = (node_ && a) ? node_->valueOf(a) : nullptr;
  // Array attributes are refused here, as arrayValue refuses values without array storage.
  if (!v || a->array) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  pullFromSource(node_, a, *v);
  report(ReturnStatus, MStatus::kSuccess);
  return HostAccess::dataHandle(v, nullptr, a);
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* ReturnStatus) {
  // An output is looked up just like an input, so it too is pulled from upstream if something is
  // connected to it.
  return inputValue(attribute, ReturnStatus);
}

namespace {
MArrayDataHandle arrayValue(quilhost_detail::NodeRecord* node, const MObject& attribute, quilhost::HostCall call,
                            MStatus* ReturnStatus) {
  const Attribute* a = attributeOf(attribute);
  Value* v = (node && a) ? node->valueOf(a) : nullptr;
  if (!v || !v->array) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return HostAccess::noArrayHandle();
  }
  // Asked only once the array is known to exist, so a wrong attribute gives kInvalidParameter and
  // a forced failure gives kFailure. The call kind lets input and output requests fail separately.
  if (quilhost_detail::shouldFail(call, a->longName)) {
    report(ReturnStatus, MStatus::kFailure);
    return HostAccess::noArrayHandle();
  }
  report(ReturnStatus, MStatus::kSuccess);
  return HostAccess::arrayHandle(v->array.get(), a);
}
}  // namespace

MArrayDataHandle MDataBlock::inputArrayValue(const MObject& attribute, MStatus* ReturnStatus) {
  return arrayValue(node_, attribute, quilhost::HostCall::InputArrayValue, ReturnStatus);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MObject& attribute, MStatus* ReturnStatus) {
  return arrayValue(node_, attribute, quilhost::HostCall::OutputArrayValue, ReturnStatus);
}
