# Warnings are errors in our own code only; the framework's headers are not ours to fix.
function(morvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
