// The shared library is made of roompanels_core; this file gives CMake a source to build it from.
