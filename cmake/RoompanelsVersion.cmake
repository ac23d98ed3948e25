# The component's version: project(VERSION) is the one place it is written. From it come
#   - roompanels/version.h (generated into the build tree, installed with the public headers),
#   - the shared object's SONAME on Linux (libroompanels.so.<SOVERSION>),
#   - the VERSIONINFO resource of roompanels.dll on Windows.
# While the major version is 0 every minor version may change the binary interface, so SOVERSION is
# "0.<minor>"; from 1.0 on it is the major version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(ROOMPANELS_SOVERSION "0.${PROJECT_VERSION_MINOR}")
else()
    set(ROOMPANELS_SOVERSION "${PROJECT_VERSION_MAJOR}")
endif()

set(ROOMPANELS_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/version.h.in
    ${ROOMPANELS_GENERATED_INCLUDE_DIR}/roompanels/version.h @ONLY)

if(WIN32)
    # windres, named by the toolchain file, compiles the DLL's version resource.
    enable_language(RC)
endif()

# roompanels_apply_version(<shared library target>)
function(roompanels_apply_version target)
    if(WIN32)
        configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/templates/version.rc.in
            ${PROJECT_BINARY_DIR}/generated/version.rc @ONLY)
        target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated/version.rc)
    else()
        set_target_properties(${target} PROPERTIES
            VERSION ${PROJECT_VERSION}
            SOVERSION ${ROOMPANELS_SOVERSION})
    endif()
endfunction()
