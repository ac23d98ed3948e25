// The host's side of the boundary: the interfaces the host implements and hands to the component.
//
// The component never creates, copies or deletes these objects; it calls them only synchronously,
// from inside the host's own calls (Init, Release, Paint), on the host's thread. Each interface has
// exactly the virtual slots listed, in that order; the protected destructor keeps the component (and
// anyone else) from deleting a host object through the interface.
#pragma once

#include <stdint.h>

#include "roompanels/abi.h"
#include "roompanels/cstring.h"

// <winuser.h> turns these two names into macros (LoadImageA, DrawTextA). The interfaces keep their
// own names: a host that includes <windows.h> should include this header after it. The macros stay
// undefined for the rest of the translation unit, so code after this header that calls the system's
// functions (class-library code beside the renderer, CDC::DrawText included) must name them DrawTextA
// and LoadImageA.
#ifdef LoadImage
#undef LoadImage
#endif
#ifdef DrawText
#undef DrawText
#endif

// DrawText's text argument. Under MinGW g++ on Windows it is the MSVC form spelled out: one pointer to
// the characters of a CString, carrying one reference that the callee owns (take it with TakeTextArg,
// or it leaks). Elsewhere it is the CString itself, passed by value.
#if ROOMPANELS_EXPLICIT_MSVC_ABI
struct CStringArg {
    char* m_pchData;
};
inline CStringArg MakeTextArg(const CString& text) noexcept { return CStringArg{text.AddRefData()}; }
inline CString TakeTextArg(CStringArg text) noexcept { return CString::Adopt(text.m_pchData); }
#else
typedef CString CStringArg;
inline const CString& MakeTextArg(const CString& text) noexcept { return text; }
inline CString TakeTextArg(const CString& text) noexcept { return text; }
#endif

// An image loaded by the renderer; it draws itself with its top-left corner at (x, y).
class IHostImage {
public:
    // Slot 0. flags is always 0.
    virtual void Draw(void* target, int x, int y, int flags) = 0;

protected:
    ~IHostImage() = default;
};

// Loads images and draws text, lines and rectangles onto the host's drawing target. Colours are passed
// unchanged: markup colours are 0x00RRGGBB, the component's fixed colours carry a top byte of 0xFF.
class IHostRenderer {
public:
    // Slot 0. path is the full file name; null when the image cannot be loaded.
    virtual IHostImage* LoadImage(const char* path) = 0;
    // Slot 1. Receives the address of the component's variable that holds the image. The variable may
    // hold null (a badge that did not load, a panel released twice): ignore those. The component
    // never uses the image afterwards, and the host may clear the variable.
    virtual void ReleaseImage(IHostImage** image) = 0;
    // Slot 2. text is the host's own copy (GBK bytes; a CString by value, see CStringArg); (x, y) is the
    // text's top-left corner; flags is 0. The host may keep the text as long as it likes (on Windows
    // its block is freed on msvcrt.dll's heap: see cstring.h).
    virtual void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) = 0;
    // Slot 3. Link underlines: horizontal, width 1.
    virtual void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) = 0;
    // Slot 4. The player list's selected row.
    virtual void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) = 0;
    // Slot 5. The band behind each announcement line.
    virtual void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) = 0;

protected:
    ~IHostRenderer() = default;
};

// Receives the clickable regions of the frame being painted, again on every paint. The host drops the
// zones of earlier frames and hands ownerId and payload back when a zone is clicked.
class IHotZoneSink {
public:
    // Slot 0.
    virtual void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) = 0;

protected:
    ~IHotZoneSink() = default;
};
