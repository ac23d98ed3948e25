// The few system and C runtime calls the kit's freestanding code uses, declared by hand (no system
// headers, no C runtime start-up), as code of the client's ABI built on these machines is. kernel32.def
// and msvcrt.def list the same functions for the import libraries.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// kernel32.dll (stdcall).
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void* module, char* out, unsigned long size);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size, unsigned long* written,
                                              void* overlapped);
__declspec(dllimport) int __stdcall VirtualProtect(void* address, size_t size, unsigned long protect,
                                                   unsigned long* old);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned code);

// msvcrt.dll (cdecl): the heap the client's class library and the component share.
__declspec(dllimport) void* __cdecl malloc(size_t size);
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) void* __cdecl memcpy(void* out, const void* in, size_t size);
__declspec(dllimport) void* __cdecl memset(void* out, int value, size_t size);
__declspec(dllimport) int __cdecl memcmp(const void* a, const void* b, size_t size);
}

enum : unsigned long { StdOutputHandle = 0xFFFFFFF5ul, PageReadWrite = 0x04 };

// Bytes of a zero-terminated text.
inline int TextLength(const char* text) {
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}
