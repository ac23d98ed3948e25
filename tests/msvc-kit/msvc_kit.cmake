# The kit for freestanding programs in the game client's ABI (Microsoft's x86 C++ ABI, the class
# library's CString layout), built outside the MinGW toolchain: clang for i686-pc-windows-msvc, lld-link
# with no default libraries, import libraries made from the kit's .def files or Wine's. What a C++
# runtime would give such a program is here (runtime.cpp, startup.cpp), with the system declarations
# (freestanding_system.h by hand, windows_system.h from Wine's headers) and the host's text class
# (host_cstring.h/.cpp). Used by the client-ABI test host (tests/msvc), the Win32 sample host
# (demo/win32) and the public header checks (tests/api).
#
# ROOMPANELS_MSVC_FLAGS
#     The compile flags every source in the client's ABI takes; a program adds its own.
# ROOMPANELS_MSVC_WINDOWS_FLAGS
#     What a source that includes windows_system.h adds: Wine's Windows and msvcrt headers.
# roompanels_msvc_require(<what needs it> [WINE])
#     Stops the configuration with an install hint when clang++, lld-link or llvm-dlltool (with WINE:
#     Wine's Windows headers and 32-bit import libraries) are missing.
# roompanels_msvc_object(<target> SOURCE <file> [FLAGS <flags...>])
#     Compiles one source only, as the target <target> of the default build.
# roompanels_msvc_program(<target> OUTPUT <exe> ENTRY <symbol> SOURCES <files...>
#                         [SUBSYSTEM console|windows] [KIT <kit sources...>] [FLAGS <flags...>]
#                         [DEFS <kit .def names...>] [LIBS <import libraries...>] [LINK_OPTIONS <...>])
#     Compiles SOURCES with FLAGS, the kit's runtime.cpp and the KIT sources named (startup,
#     host_cstring) with the kit's own flags, makes an import library from each kit .def named in DEFS,
#     and links OUTPUT with them and LIBS. <target> builds it by default.
# Each CMakeLists that uses the kit includes this file: the variables live in its directory scope.

set(ROOMPANELS_MSVC_KIT_DIR ${CMAKE_CURRENT_LIST_DIR})

find_program(ROOMPANELS_MSVC_CLANGXX NAMES clang++ clang++-14)
find_program(ROOMPANELS_MSVC_LLD_LINK NAMES lld-link lld-link-14)
find_program(ROOMPANELS_MSVC_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
# A cross build's toolchain file limits searches to the MinGW root; Wine's files live outside it.
find_path(ROOMPANELS_WINE_INCLUDE windows/windows.h PATHS /usr/include/wine/wine NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
find_path(ROOMPANELS_WINE_IMPLIBS libgdi32.a PATHS /usr/lib/i386-linux-gnu/wine/i386-windows
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)

set(ROOMPANELS_MSVC_FLAGS --target=i686-pc-windows-msvc -fms-extensions -fno-exceptions -fno-rtti -std=c++17
    -Wall -Wextra -Werror -I${PROJECT_SOURCE_DIR}/include -I${ROOMPANELS_MSVC_KIT_DIR})
set(ROOMPANELS_MSVC_WINDOWS_FLAGS -isystem ${ROOMPANELS_WINE_INCLUDE}/msvcrt -isystem ${ROOMPANELS_WINE_INCLUDE}/windows)
# The kit's own sources declare what they use by hand.
set(ROOMPANELS_MSVC_KIT_FLAGS ${ROOMPANELS_MSVC_FLAGS} -ffreestanding -O1)

function(roompanels_msvc_require what)
    set(needs ROOMPANELS_MSVC_CLANGXX ROOMPANELS_MSVC_LLD_LINK ROOMPANELS_MSVC_DLLTOOL)
    set(packages "clang, lld, llvm")
    if("WINE" IN_LIST ARGN)
        list(APPEND needs ROOMPANELS_WINE_INCLUDE ROOMPANELS_WINE_IMPLIBS)
        set(packages "${packages}, libwine-dev, libwine-dev:i386; scripts/demo-windows.sh installs them")
    endif()
    foreach(need IN LISTS needs)
        if(NOT ${need})
            message(FATAL_ERROR "${what} needs clang++, lld-link and llvm-dlltool to build code in the game "
                "client's ABI, and Wine's Windows headers and 32-bit import libraries where it uses them "
                "(Debian: ${packages}); ${need} was not found")
        endif()
    endforeach()
endfunction()

# One object: <obj> from <source>, with its header dependencies.
function(roompanels_msvc_compile source obj)
    add_custom_command(OUTPUT ${obj}
        COMMAND ${ROOMPANELS_MSVC_CLANGXX} ${ARGN} -MD -MF ${obj}.d -c ${source} -o ${obj}
        DEPENDS ${source}
        DEPFILE ${obj}.d
        COMMENT "clang++ (i686-pc-windows-msvc) ${source}"
        VERBATIM)
endfunction()

function(roompanels_msvc_object target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE" "FLAGS")
    get_filename_component(name ${arg_SOURCE} NAME_WE)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}/${name}.obj)
    roompanels_msvc_compile(${arg_SOURCE} ${obj} ${ROOMPANELS_MSVC_FLAGS} ${arg_FLAGS})
    add_custom_target(${target} ALL DEPENDS ${obj})
endfunction()

function(roompanels_msvc_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;ENTRY;SUBSYSTEM" "SOURCES;KIT;FLAGS;DEFS;LIBS;LINK_OPTIONS")
    if(NOT arg_SUBSYSTEM)
        set(arg_SUBSYSTEM console)
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(objects)
    foreach(source IN LISTS arg_SOURCES)
        get_filename_component(source ${source} ABSOLUTE)
        get_filename_component(name ${source} NAME_WE)
        roompanels_msvc_compile(${source} ${dir}/${name}.obj ${ROOMPANELS_MSVC_FLAGS} ${arg_FLAGS})
        list(APPEND objects ${dir}/${name}.obj)
    endforeach()
    foreach(name runtime ${arg_KIT})
        roompanels_msvc_compile(${ROOMPANELS_MSVC_KIT_DIR}/${name}.cpp ${dir}/kit_${name}.obj ${ROOMPANELS_MSVC_KIT_FLAGS})
        list(APPEND objects ${dir}/kit_${name}.obj)
    endforeach()
    # Import libraries: kernel32's functions are stdcall (decorated in the .def, -k keeps the import
    # names plain); msvcrt's are cdecl (nothing to strip).
    set(libraries)
    foreach(def IN LISTS arg_DEFS)
        add_custom_command(OUTPUT ${dir}/${def}.lib
            COMMAND ${ROOMPANELS_MSVC_DLLTOOL} -m i386 -k -d ${ROOMPANELS_MSVC_KIT_DIR}/${def}.def -l ${dir}/${def}.lib
            DEPENDS ${ROOMPANELS_MSVC_KIT_DIR}/${def}.def VERBATIM)
        list(APPEND libraries ${dir}/${def}.lib)
    endforeach()
    get_filename_component(exe_name ${arg_OUTPUT} NAME)
    add_custom_command(OUTPUT ${arg_OUTPUT}
        COMMAND ${ROOMPANELS_MSVC_LLD_LINK} /nologo /nodefaultlib /subsystem:${arg_SUBSYSTEM} /entry:${arg_ENTRY}
                ${arg_LINK_OPTIONS} /out:${arg_OUTPUT} ${objects} ${libraries} ${arg_LIBS}
        DEPENDS ${objects} ${libraries}
        COMMENT "lld-link ${exe_name}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()
