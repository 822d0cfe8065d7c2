# The project's own targets build with these warnings; third-party headers are
# included as system headers so they do not add to the count.
function(plumar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
