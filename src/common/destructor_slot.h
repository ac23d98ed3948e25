// The destructor slot of the component's interfaces, implemented for one class (see roompanels/abi.h).
// Under the explicit MSVC form the slot destroys the object in place and frees it when bit 0 of flags
// is set, as the MSVC scalar deleting destructor does; elsewhere the class's virtual destructor is the
// slot and nothing more is needed.
#pragma once

#include <new>

#include "roompanels/abi.h"

#if ROOMPANELS_EXPLICIT_MSVC_ABI
#define ROOMPANELS_IMPLEMENT_DESTRUCTOR_SLOT(Class)                                                                    \
    void* ScalarDeletingDestructor(unsigned flags) override {                                                          \
        this->~Class();                                                                                                \
        if (flags & 1u) ::operator delete(static_cast<void*>(this));                                                   \
        return this;                                                                                                   \
    }
#else
#define ROOMPANELS_IMPLEMENT_DESTRUCTOR_SLOT(Class)
#endif
