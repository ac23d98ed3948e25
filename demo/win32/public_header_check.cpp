// Compiled, never linked: a host of the client's ABI that includes the component's umbrella header
// with the Windows headers and uses the header's own CString (no class library, no C++ library
// headers) builds: the plain declarations, DrawText taking a CString by value, delete on the facade.
#include "system.h"

#include "roompanels/roompanels.h"

namespace {

class CachingRenderer final : public IHostRenderer {
public:
    IHostImage* LoadImage(const char*) override { return nullptr; }
    void ReleaseImage(IHostImage** image) override { *image = nullptr; }
    void DrawText(void*, CString text, int, int, uint32_t, int) override { last = text; }
    void DrawLine(void*, int, int, int, int, uint32_t, int) override {}
    void HighlightRect(void*, int, int, int, int, uint32_t) override {}
    void ShadeRect(void*, int, int, int, int, uint32_t) override {}
    CString last;
};

} // namespace

int UsePublicHeader(IPanelPair* panels) {
    CachingRenderer renderer;
    CString text("\xC4\xE3");
    text += " ok";
    text.Format("%s %d", text.GetString(), text.GetLength());
    delete panels;
    return renderer.last.GetLength() + text.Find('o');
}
