#pragma once
#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Function set that creates attributes holding typed data such as meshes.
class MFnTypedAttribute : public MFnAttribute {
 public:
  MFnTypedAttribute() = default;
  explicit MFnTypedAttribute(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  ~MFnTypedAttribute() override;
  MObject create(const MString& fullName, const MString& briefName, MFnData::Type type,
                 MObject defaultData = MObject::kNullObj, MStatus* ReturnStatus = nullptr);
  MFnData::Type attrType(MStatus* ReturnStatus = nullptr) const;
  /// The default data given at creation; a null object when there is none.
  MStatus getDefault(MObject& defaultValue);

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnTypedAttribute(const MFnTypedAttribute&) = delete;
  MFnTypedAttribute& operator=(const MFnTypedAttribute&) = delete;
  MFnTypedAttribute* operator&() const = delete;
};

QUIL_API_NAMESPACE_CLOSE
