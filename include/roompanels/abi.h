// How the interfaces meet the host's compiler.
//
// The Windows library is a drop-in for a client built with Microsoft's x86 compiler, so on Windows the
// binary contract is that compiler's: every operation is thiscall; each of the component's interfaces
// ends with one slot that is the scalar deleting destructor (thiscall, one flags argument: bit 0 frees
// the object; returns this); IHostRenderer::DrawText receives its text the way that compiler passes a
// CString by value: the caller builds the one-pointer object in the argument slot and the callee
// destroys it.
//
// - MSVC-ABI hosts (MSVC, clang-cl, clang for *-windows-msvc) get exactly that from the plain C++
//   declarations: a virtual destructor and a CString parameter.
// - MinGW g++ passes such a parameter through a hidden pointer and puts two destructors in the vtable,
//   so under g++ on Windows (the component itself, and MinGW hosts) the contract is spelled out
//   explicitly (ROOMPANELS_EXPLICIT_MSVC_ABI is 1): a virtual ScalarDeletingDestructor(flags) in the
//   destructor's place, and a trivially copyable CStringArg { m_pchData } for DrawText's text that
//   carries one reference for the callee. Destroy a panel pair with DestroyPanelPair (or call
//   ScalarDeletingDestructor(1)); take DrawText's text with TakeTextArg.
// - Elsewhere (Linux) the platform's own C++ ABI applies and the plain declarations are used.
#pragma once

#if defined(_WIN32) && !defined(_MSC_VER) && defined(__GNUC__)
#define ROOMPANELS_EXPLICIT_MSVC_ABI 1
#else
#define ROOMPANELS_EXPLICIT_MSVC_ABI 0
#endif

// The last slot of IPanelPair, and how the owner destroys the object: the host destroys the pair
// with DestroyPanelPair (panel_pair.h).
#if ROOMPANELS_EXPLICIT_MSVC_ABI
#define ROOMPANELS_DESTRUCTOR_SLOT(Interface)                                                                          \
public:                                                                                                                \
    /* Runs the destructor, frees the object when bit 0 of flags is set, returns this. */                              \
    virtual void* ScalarDeletingDestructor(unsigned flags) = 0;                                                        \
                                                                                                                       \
protected:                                                                                                             \
    ~Interface() = default;                                                                                            \
                                                                                                                       \
public:
#else
#define ROOMPANELS_DESTRUCTOR_SLOT(Interface)                                                                          \
public:                                                                                                                \
    virtual ~Interface() = default;
#endif

// The last slot of IChatPanel and IPlayerList: the same slot as above, so the binary layout is the
// same, but protected on every platform. The panel pair owns its panels and destroys them itself; a
// host that deletes one (`delete panels->GetPlayerList();`) does not compile.
#if ROOMPANELS_EXPLICIT_MSVC_ABI
#define ROOMPANELS_PANEL_DESTRUCTOR_SLOT(Interface)                                                                    \
protected:                                                                                                             \
    /* Runs the destructor, frees the object when bit 0 of flags is set, returns this. */                              \
    virtual void* ScalarDeletingDestructor(unsigned flags) = 0;                                                        \
    ~Interface() = default;                                                                                            \
                                                                                                                       \
public:
#else
#define ROOMPANELS_PANEL_DESTRUCTOR_SLOT(Interface)                                                                    \
protected:                                                                                                             \
    virtual ~Interface() = default;                                                                                    \
                                                                                                                       \
public:
#endif
