#pragma once
#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Function set that creates numeric attributes.
class MFnNumericAttribute : public MFnAttribute {
 public:
  MFnNumericAttribute() = default;
  explicit MFnNumericAttribute(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  ~MFnNumericAttribute() override;
  // The number behind unitType depends on the API level: kFloat is 11 from 201600 on and 10 below.
  MObject create(const MString& fullName, const MString& briefName, MFnNumericData::Type unitType,
                 double defaultValue = 0, MStatus* ReturnStatus = nullptr);
  MFnNumericData::Type unitType(MStatus* ReturnStatus = nullptr) const;
  MStatus getDefault(double& value) const;

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnNumericAttribute(const MFnNumericAttribute&) = delete;
  MFnNumericAttribute& operator=(const MFnNumericAttribute&) = delete;
  MFnNumericAttribute* operator&() const = delete;
};

QUIL_API_NAMESPACE_CLOSE
