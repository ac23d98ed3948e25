# The component as a host's build uses it. cmake -DSTEP=<step> ... -P check_package.cmake
#   install      cmake --install into WORK/prefix; the headers, version.h, package files, pkg-config
#                file, data files and the library with its SONAME (readelf -d) are where they belong
#   find         the consumer project finds the installed package (find_package) and its data files
#                (roompanels_DATA_DIR), builds and runs
#   pkgconfig    pkg-config --cflags --libs roompanels against the prefix; the consumer built with
#                exactly those flags runs; its datadir variable names the installed data files
#   subdirectory the consumer includes the source tree (add_subdirectory) with GoogleTest unfindable
# Common: BUILD_DIR (a built tree of this project), SOURCE_DIR, WORK (scratch folder), VERSION,
# SOVERSION, LIBDIR, CXX, GENERATOR; install also READELF; pkgconfig also PKG_CONFIG.
cmake_policy(VERSION 3.25)
set(prefix ${WORK}/prefix)
set(consumer ${CMAKE_CURRENT_LIST_DIR}/consumer)
set(expected "consumer: roompanels ${VERSION} (${VERSION}), Init without host objects 0, panels none")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${ARGN}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_consumer program)
    run("running ${program}" ${program})
    string(STRIP "${out}" out)
    if(NOT out STREQUAL expected)
        message(FATAL_ERROR "${program} printed\n  '${out}'\nexpected\n  '${expected}'")
    endif()
    message(STATUS "${out}")
endfunction()

function(build_consumer dir)
    file(REMOVE_RECURSE ${dir})
    run("configuring the consumer in ${dir}" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DEXPECTED_VERSION=${VERSION} ${ARGN})
    run("building the consumer in ${dir}" ${CMAKE_COMMAND} --build ${dir} -j 2)
endfunction()

if(STEP STREQUAL "install")
    file(REMOVE_RECURSE ${prefix})
    run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
    set(soname libroompanels.so.${SOVERSION})
    foreach(f include/roompanels/roompanels.h include/roompanels/version.h include/roompanels/cstring.h
              ${LIBDIR}/libroompanels.so ${LIBDIR}/${soname} ${LIBDIR}/libroompanels.so.${VERSION}
              ${LIBDIR}/cmake/roompanels/roompanelsConfig.cmake
              ${LIBDIR}/cmake/roompanels/roompanelsConfigVersion.cmake
              ${LIBDIR}/cmake/roompanels/roompanelsTargets.cmake ${LIBDIR}/pkgconfig/roompanels.pc
              share/roompanels/rank.ini share/roompanels/data/gamevip.tga share/roompanels/data/KEMUser.tga
              share/roompanels/data/highadmin.tga share/roompanels/data/system.tga
              share/roompanels/data/globaladmin.tga)
        if(NOT EXISTS ${prefix}/${f})
            message(FATAL_ERROR "not installed: ${f}")
        endif()
    endforeach()
    # Nothing internal is installed: the public headers only.
    file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
    file(GLOB public RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/roompanels/*.h)
    list(APPEND public roompanels/version.h)
    list(SORT headers)
    list(SORT public)
    if(NOT headers STREQUAL public)
        message(FATAL_ERROR "installed headers '${headers}', expected '${public}'")
    endif()
    run("readelf" ${READELF} -d ${prefix}/${LIBDIR}/libroompanels.so.${VERSION})
    if(NOT out MATCHES "\\(SONAME\\)[^\n]*\\[${soname}\\]")
        message(FATAL_ERROR "SONAME is not ${soname}:\n${out}")
    endif()
    message(STATUS "installed into ${prefix}; SONAME ${soname}")
elseif(STEP STREQUAL "find")
    build_consumer(${WORK}/find -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
    expect_consumer(${WORK}/find/consumer)
elseif(STEP STREQUAL "pkgconfig")
    set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
    set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
    run("pkg-config" ${PKG_CONFIG} --cflags --libs roompanels)
    string(STRIP "${out}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The flags point into the prefix, not at the build or source tree.
    foreach(flag IN LISTS flags)
        if(flag MATCHES "^-[IL](.*)$")
            get_filename_component(path "${CMAKE_MATCH_1}" REALPATH)
            get_filename_component(real_prefix "${prefix}" REALPATH)
            string(FIND "${path}/" "${real_prefix}/" at)
            if(NOT at EQUAL 0)
                message(FATAL_ERROR "pkg-config flag ${flag} points outside ${prefix}")
            endif()
        endif()
    endforeach()
    run("pkg-config --modversion" ${PKG_CONFIG} --modversion roompanels)
    string(STRIP "${out}" modversion)
    if(NOT modversion STREQUAL VERSION)
        message(FATAL_ERROR "pkg-config says version ${modversion}, expected ${VERSION}")
    endif()
    # datadir names the installed data files, inside the prefix.
    run("pkg-config --variable=datadir" ${PKG_CONFIG} --variable=datadir roompanels)
    string(STRIP "${out}" datadir)
    get_filename_component(datadir "${datadir}" REALPATH)
    get_filename_component(real_prefix "${prefix}" REALPATH)
    if(NOT datadir STREQUAL "${real_prefix}/share/roompanels")
        message(FATAL_ERROR "pkg-config datadir is ${datadir}, expected ${real_prefix}/share/roompanels")
    endif()
    foreach(f rank.ini data/gamevip.tga data/KEMUser.tga data/highadmin.tga data/system.tga data/globaladmin.tga)
        if(NOT EXISTS ${datadir}/${f})
            message(FATAL_ERROR "pkg-config datadir (${datadir}) lacks ${f}")
        endif()
    endforeach()
    file(MAKE_DIRECTORY ${WORK}/pkgconfig)
    run("compiling with the pkg-config flags" ${CXX} -std=c++17 -Wall -Wextra -Werror ${consumer}/main.cpp
        ${flags} -Wl,-rpath,${prefix}/${LIBDIR} -o ${WORK}/pkgconfig/consumer)
    expect_consumer(${WORK}/pkgconfig/consumer)
elseif(STEP STREQUAL "subdirectory")
    # As on a machine without GoogleTest: a find_package(GTest) would fail the configure.
    build_consumer(${WORK}/subdirectory -DROOMPANELS_FROM=source -DROOMPANELS_SOURCE_DIR=${SOURCE_DIR}
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
    expect_consumer(${WORK}/subdirectory/consumer)
else()
    message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
