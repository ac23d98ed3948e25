// Compiled, never linked (tests/api/CMakeLists.txt): a host of the client's ABI that uses the
// component's own CString (no ROOMPANELS_HOST_CSTRING) builds from the umbrella header alone, without
// a C runtime's headers, and, with ROOMPANELS_WITH_WINDOWS_HEADERS, after the Windows headers: the
// plain declarations, DrawText taking a CString by value, delete on the facade.
#if defined(ROOMPANELS_WITH_WINDOWS_HEADERS)
#include "windows_system.h"
#endif

#include "roompanels/roompanels.h"

namespace {

class KeepingRenderer final : public IHostRenderer {
public:
    IHostImage* LoadImage(const char*) override { return nullptr; }
    void ReleaseImage(IHostImage** image) override { *image = nullptr; }
    void DrawText(void*, CString text, int, int, uint32_t, int) override { kept = text; }
    void DrawLine(void*, int, int, int, int, uint32_t, int) override {}
    void HighlightRect(void*, int, int, int, int, uint32_t) override {}
    void ShadeRect(void*, int, int, int, int, uint32_t) override {}
    CString kept;
};

} // namespace

int UseTheHeadersOwnText(IPanelPair* panels) {
    KeepingRenderer renderer;
    CString text("\xC4\xE3");
    text += " ok";
#if defined(ROOMPANELS_WITH_WINDOWS_HEADERS)
    text.Format("%s %d", text.GetString(), text.GetLength()); // left out without a C runtime
#endif
    delete panels;
    return renderer.kept.GetLength() + text.Find('o') + (text == "x" ? 1 : 0);
}
