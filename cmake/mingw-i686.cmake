# Cross build for 32-bit Windows with MinGW-w64. The test programs use the posix thread model
# (GoogleTest's header needs std::mutex; winpthread is linked statically). The shipped DLL is
# compiled and linked by the win32 thread-model driver through cmake/win32-threads.sh: the component
# starts no thread, and so the DLL carries no threading runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(ROOMPANELS_DLL_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/win32-threads.sh)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test programs run under Wine, in a prefix of the build folder, with code page 936.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
# SSE2 arithmetic, so single and double precision round as written (no x87 extended precision).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
