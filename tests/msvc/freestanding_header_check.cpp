// Compiled, never linked: a host of the client's ABI without a C runtime's headers that uses the
// component's own CString (no ROOMPANELS_HOST_CSTRING) builds from the umbrella header alone.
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
    delete panels;
    return renderer.kept.GetLength() + text.Find('o') + (text == "x" ? 1 : 0);
}
