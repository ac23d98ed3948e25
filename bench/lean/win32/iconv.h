// The Windows build of the lean harness has no iconv; it needs none (it makes no peer markup). This
// stand-in lets the shared sample texts compile there: conversion always fails, so the peer's UTF-8
// texts stay empty.
#pragma once

#include <cstddef>

typedef void* iconv_t;
inline iconv_t iconv_open(const char*, const char*) { return reinterpret_cast<iconv_t>(-1); }
inline std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) { return static_cast<std::size_t>(-1); }
inline int iconv_close(iconv_t) { return 0; }
