# Every class the stand-in's headers declare is named at global scope from 20240000 on: each has its
# line in MApiNamespace.h.in, and that list names no class the headers lack.
#
# cmake -DHEADERS_DIR=host/include/maya -DHOST_SOURCES_DIR=host/src -P checkApiNamespace.cmake
file(STRINGS "${HEADERS_DIR}/MApiNamespace.h.in" listed REGEX "^QUIL_API_CLASS\\((M[A-Za-z0-9]*)\\)$")
string(REGEX REPLACE "QUIL_API_CLASS\\((M[A-Za-z0-9]*)\\)" "\\1" listed "${listed}")

file(GLOB headers "${HEADERS_DIR}/*.h" "${HEADERS_DIR}/*.h.in" "${HOST_SOURCES_DIR}/*.h")
set(declared "")
foreach(header ${headers})
  # Classes of the API start at the first column; the host's own types live in quilhost namespaces.
  file(STRINGS "${header}" lines REGEX "^class M[A-Za-z0-9]*( |;)")
  foreach(line ${lines})
    string(REGEX REPLACE "^class (M[A-Za-z0-9]*).*" "\\1" name "${line}")
    list(APPEND declared ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES declared)

set(unlisted ${declared})
list(REMOVE_ITEM unlisted ${listed})
if(unlisted)
  message(FATAL_ERROR "MApiNamespace.h.in lacks a line for: ${unlisted}")
endif()
set(undeclared ${listed})
list(REMOVE_ITEM undeclared ${declared})
if(undeclared)
  message(FATAL_ERROR "MApiNamespace.h.in lists classes no header declares: ${undeclared}")
endif()
