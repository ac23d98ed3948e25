// A host that includes <windows.h> before the component's header: the interface names LoadImage and
// DrawText stay the component's, and the host's overrides compile and are reached through the slots.
#if defined(_WIN32)
#include <windows.h>
#endif

#include "roompanels/roompanels.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

static_assert(std::is_same<decltype(&CreateOldMjVARO), CreateOldMjVAROFunc>::value,
              "the run-time loading type matches the export");

class WindowsStyleHost : public IHostRenderer, public IHostImage {
public:
    IHostImage* LoadImage(const char* path) override {
        loaded = path ? path : "";
        return this;
    }
    void ReleaseImage(IHostImage** image) override {
        if (image) *image = nullptr;
    }
    void DrawText(void* target, CStringArg textArg, int x, int y, uint32_t colour, int flags) override {
        const CString text = TakeTextArg(textArg);
        drawn = text.GetString();
        drawTarget = target;
        sum = x + y + static_cast<int>(colour) + flags;
    }
    void DrawLine(void*, int, int, int, int, uint32_t, int) override {}
    void HighlightRect(void*, int, int, int, int, uint32_t) override {}
    void ShadeRect(void*, int, int, int, int, uint32_t) override {}
    void Draw(void*, int, int, int) override {}

    std::string loaded, drawn;
    void* drawTarget = nullptr;
    int sum = 0;
};

TEST(HostHeader, OverridesKeepTheirNamesAfterWindowsH) {
    WindowsStyleHost host;
    IHostRenderer* renderer = &host;
    IHostImage* image = renderer->LoadImage("C:\\game\\./data/system.tga");
    EXPECT_EQ(image, static_cast<IHostImage*>(&host));
    EXPECT_EQ(host.loaded, "C:\\game\\./data/system.tga");
    int target = 0;
    renderer->DrawText(&target, MakeTextArg(CString("\xC4\xE3")), 1, 2, 3, 0);
    EXPECT_EQ(host.drawn, "\xC4\xE3");
    EXPECT_EQ(host.drawTarget, &target);
    EXPECT_EQ(host.sum, 6);
    renderer->ReleaseImage(&image);
    EXPECT_EQ(image, nullptr);
#if defined(_WIN32)
    // The system's own functions are still there under their A names, and RECT is the system's.
    static_assert(sizeof(&::LoadImageA) > 0 && sizeof(&::DrawTextA) > 0, "the A functions are declared");
    RECT r{1, 2, 3, 4};
    EXPECT_TRUE(::OffsetRect(&r, 1, 1));
    EXPECT_EQ(r.left, 2);
#endif
}

} // namespace
