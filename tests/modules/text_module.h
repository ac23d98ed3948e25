// A small module of its own for the cross-module test: it makes and keeps CStrings, and counts what
// its own allocator hands out and takes back.
#pragma once

#include "roompanels/cstring.h"

#if defined(_WIN32)
#if defined(TEXT_MODULE_BUILD)
#define TEXT_MODULE_API __declspec(dllexport)
#else
#define TEXT_MODULE_API __declspec(dllimport)
#endif
#else
#define TEXT_MODULE_API __attribute__((visibility("default")))
#endif

namespace textmodule {

// A new string whose buffer this module allocates.
TEXT_MODULE_API CString MakeText(const char* text);
// Keeps a copy of text inside the module until ReleaseKept.
TEXT_MODULE_API void Keep(const CString& text);
TEXT_MODULE_API void ReleaseKept();
// This module's own operator new and operator delete calls so far.
TEXT_MODULE_API long long Allocations();
TEXT_MODULE_API long long Frees();

} // namespace textmodule
