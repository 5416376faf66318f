# A MAYA_LOCATION that is not a devkit of a supported level is refused at configure time with a
# message that names the folder and what is wrong with it.
include(${CMAKE_CURRENT_LIST_DIR}/devkitCommon.cmake)

set(root "${WORK_DIR}/refusal")
file(REMOVE_RECURSE "${root}")

# Folder shapes.
file(MAKE_DIRECTORY "${root}/empty")
make_devkit("${root}/headersOnly" 201600)
file(REMOVE_RECURSE "${root}/headersOnly/lib")
make_devkit("${root}/noLevel" 201600)
file(WRITE "${root}/noLevel/include/maya/MTypes.h" "#pragma once\n// no level here\n")
make_devkit("${root}/twoLevels" 201600)
file(WRITE "${root}/twoLevels/include/maya/MTypes.h" "#define MAYA_API_VERSION 201502\n#define MAYA_API_VERSION 201600\n")
# A devkit of each level found, its MTypes.h saying only that level.
function(devkit_of_version name version)
  make_devkit("${root}/${name}" 201600)
  file(WRITE "${root}/${name}/include/maya/MTypes.h" "#pragma once\n#define MAYA_API_VERSION ${version}\n")
endfunction()
foreach(version 201499 201700 201800 20230000 20250000 2024)
  devkit_of_version(level${version} ${version})
endforeach()
make_devkit("${root}/level201600" 201600)
make_devkit("${root}/alsoLevel201600" 201600)

# name | MAYA_LOCATION argument (%% between the folders of a list) | MAYA_LOCATION in the environment |
# message expected
set(cases
  "NoFolder|${root}/missing||MAYA_LOCATION: ${root}/missing is not a folder."
  "EmptyFolder|${root}/empty||MAYA_LOCATION: ${root}/empty is not a host devkit: it lacks include/maya/MTypes.h, include/maya/MFnPlugin.h, include/maya/MPxDeformerNode.h, lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so."
  "HeadersOnly|${root}/headersOnly||MAYA_LOCATION: ${root}/headersOnly is not a host devkit: it lacks lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so."
  "NoLevel|${root}/noLevel||MAYA_LOCATION: ${root}/noLevel/include/maya/MTypes.h does not define MAYA_API_VERSION once (0 definitions found)"
  "TwoLevels|${root}/twoLevels||MAYA_LOCATION: ${root}/twoLevels/include/maya/MTypes.h does not define MAYA_API_VERSION once (2 definitions found)"
  "Before2015|${root}/level201499||MAYA_LOCATION: ${root}/level201499 is a devkit of API level 201499, and this plug-in is written for the host generations 2015 (201500 to 201599), 2016 (201600 to 201699) and 2024 (20240000 to 20249999) only."
  "Level2017|${root}/level201700||MAYA_LOCATION: ${root}/level201700 is a devkit of API level 201700, and this plug-in is written for the host generations"
  "Level2018|${root}/level201800||is a devkit of API level 201800"
  "Level2023|${root}/level20230000||is a devkit of API level 20230000"
  "Level2025|${root}/level20250000||is a devkit of API level 20250000"
  "YearOnly|${root}/level2024||is a devkit of API level 2024,"
  "SameLevelTwice|${root}/level201600%%${root}/alsoLevel201600||MAYA_LOCATION names two devkits of API level 201600: name one devkit per level."
  "FromEnvironment||${root}/empty|MAYA_LOCATION: ${root}/empty is not a host devkit"
)

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 location)
  list(GET fields 2 environment)
  list(GET fields 3 expected)
  string(REPLACE "%%" ";" location "${location}")
  configure("${root}/build-${name}" "${location}" "${environment}" rc out)
  string(FIND "${out}" "${expected}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "\n${name}: exit ${rc}, expected \"${expected}\" in:\n${out}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "refusals:${failures}")
endif()
