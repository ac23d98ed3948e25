# Compiles one source for its diagnostics only and checks the outcome.
#   cmake -DCOMPILER=<c++> -DFLAGS=<flags separated by |> -DSOURCE=<file> -DEXPECT=pass|fail
#         [-DMATCH=<regex the diagnostics must contain when it fails>] -P check_compile.cmake
string(REPLACE "|" ";" flags "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "pass")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "expected ${SOURCE} to compile (${flags}), it did not:\n${output}")
    endif()
    message(STATUS "compiles, as expected")
elseif(result EQUAL 0)
    message(FATAL_ERROR "expected ${SOURCE} not to compile (${flags}), it did")
elseif(DEFINED MATCH AND NOT output MATCHES "${MATCH}")
    message(FATAL_ERROR "${SOURCE} did not compile, but not for the expected reason (${MATCH}):\n${output}")
else()
    message(STATUS "refused, as expected:\n${output}")
endif()
