# Compiles one use of the host API (SOURCE) against one level's headers and
# checks the compiler's verdict against EXPECT (refused, accepted, or deprecated:
# accepted with a deprecation warning). A refusal counts only when the compiler
# ran and reported an error.
#
# cmake -DCXX=... -DINCLUDES=a,b -DSOURCE=file.cpp -DEXPECT=refused|accepted|deprecated -P compileUse.cmake
if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "no source ${SOURCE}")
endif()
string(REPLACE "," ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only -DLINUX -D_BOOL -DREQUIRE_IOSTREAM)
foreach(dir ${includes})
  list(APPEND flags -isystem ${dir})
endforeach()
if(EXPECT STREQUAL "deprecated")
  # Every other warning stays a warning, so that only the deprecation can fail the compile.
  list(APPEND flags -Werror=deprecated-declarations)
endif()
execute_process(COMMAND ${CXX} ${flags} ${SOURCE} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "deprecated")
  if(result EQUAL 0 OR NOT out MATCHES "deprecated")
    message(FATAL_ERROR "the host marks this use deprecated, the stand-in did not (${result}):\n${out}")
  endif()
elseif(EXPECT STREQUAL "accepted")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the host accepts this use, the stand-in refused it:\n${out}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "the host refuses this use, the stand-in accepted it")
elseif(NOT out MATCHES "error")
  message(FATAL_ERROR "the compiler failed without an error (${result}):\n${out}")
endif()
