# Install rules and the package files a host's build uses:
#   - find_package(roompanels CONFIG) -> roompanels::roompanels (roompanelsConfig.cmake, a version
#     file, the exported target), with roompanels_DATA_DIR (also spelled ROOMPANELS_DATA_DIR) naming
#     the installed data files;
#   - pkg-config roompanels (roompanels.pc, relocatable: paths relative to the .pc file), whose
#     variable datadir names them too.
# Installed: the library, the public headers and the generated version.h, and the data files the
# component reads from the executable's directory, or on Linux from the directory the environment
# variable ROOMPANELS_DATA_DIR names, laid out as they must sit there
# (<datadir>/roompanels/rank.ini, <datadir>/roompanels/data/*.tga).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ROOMPANELS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/roompanels
    CACHE STRING "Where roompanelsConfig.cmake is installed, relative to the prefix")
set(ROOMPANELS_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/roompanels)

install(TARGETS roompanels EXPORT roompanelsTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/roompanels ${ROOMPANELS_GENERATED_INCLUDE_DIR}/roompanels
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
foreach(f IN LISTS ROOMPANELS_DATA_FILES)
    if(f STREQUAL "data/rank.ini")
        install(FILES ${PROJECT_SOURCE_DIR}/${f} DESTINATION ${ROOMPANELS_INSTALL_DATADIR})
    else()
        install(FILES ${PROJECT_SOURCE_DIR}/${f} DESTINATION ${ROOMPANELS_INSTALL_DATADIR}/data)
    endif()
endforeach()

install(EXPORT roompanelsTargets NAMESPACE roompanels:: DESTINATION ${ROOMPANELS_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/templates/roompanelsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/generated/roompanelsConfig.cmake
    INSTALL_DESTINATION ${ROOMPANELS_INSTALL_CMAKEDIR}
    PATH_VARS ROOMPANELS_INSTALL_DATADIR)
# 0.x: only the same minor version is compatible (see RoompanelsVersion.cmake).
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(compatibility SameMinorVersion)
else()
    set(compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/generated/roompanelsConfigVersion.cmake
    COMPATIBILITY ${compatibility})
install(FILES ${PROJECT_BINARY_DIR}/generated/roompanelsConfig.cmake
    ${PROJECT_BINARY_DIR}/generated/roompanelsConfigVersion.cmake
    DESTINATION ${ROOMPANELS_INSTALL_CMAKEDIR})

# roompanels.pc in <libdir>/pkgconfig: the prefix is found from the file's own place, so the
# installed tree can be moved (cmake --install --prefix chooses it at install time).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(ROOMPANELS_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    set(ROOMPANELS_PC_PREFIX "\${pcfiledir}")
    string(REPLACE "/" ";" parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
    foreach(part IN LISTS parts)
        if(NOT part STREQUAL "" AND NOT part STREQUAL ".")
            string(APPEND ROOMPANELS_PC_PREFIX "/..")
        endif()
    endforeach()
endif()
# The .pc file's spelling of an install directory: dir itself when absolute, else below ${prefix}.
function(roompanels_pc_dir var dir)
    if(IS_ABSOLUTE "${dir}")
        set(${var} "${dir}" PARENT_SCOPE)
    else()
        set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
    endif()
endfunction()
roompanels_pc_dir(ROOMPANELS_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
roompanels_pc_dir(ROOMPANELS_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
roompanels_pc_dir(ROOMPANELS_PC_DATADIR "${ROOMPANELS_INSTALL_DATADIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/roompanels.pc.in ${PROJECT_BINARY_DIR}/generated/roompanels.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/generated/roompanels.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
