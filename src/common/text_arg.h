// DrawText's text argument made from a reference the component already holds (taken with AddRefData),
// in either of its forms (CStringArg, roompanels/host.h): the reference goes to the callee, so the call
// copies nothing. MakeTextArg takes a new reference instead.
#pragma once

#include "roompanels/host.h"

#if ROOMPANELS_EXPLICIT_MSVC_ABI
inline CStringArg PassTextRef(char* data) noexcept { return CStringArg{data}; }
#else
inline CString PassTextRef(char* data) noexcept { return CString::Adopt(data); }
#endif
