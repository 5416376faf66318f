# Compile options for the project's own code: warnings are errors, and floating
# point keeps IEEE semantics (no contraction into fused multiply-add). -Wundef
# catches a level test (#if MAYA_API_VERSION ...) read before MTypes.h.
function(quil_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wundef -Werror
    -ffp-contract=off -fno-fast-math)
  if(QUIL_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
