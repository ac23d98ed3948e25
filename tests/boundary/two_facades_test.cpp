// Two facades in one module: each panel's lines draw through the renderer, sink, link owner id and
// badge images of the facade that owns them, and releasing one facade never changes what the other
// draws. The hosts free released images and are deleted, so a call into a gone host is a use after
// free that a sanitizer or memcheck run reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boundary/facade_fixture.h"
#include "platform/platform.h"
#include "roompanels/roompanels.h"

namespace {

std::vector<std::string> opened;
void RecordOpen(const char* target) { opened.push_back(target); }

// Final, so that the owner may delete it (the host interfaces have no virtual destructor).
struct SideHost final : RecordingHost {};

struct Side {
    std::unique_ptr<SideHost> host = std::make_unique<SideHost>();
    PanelPairPtr facade;
};

class TwoFacades : public ::testing::Test {
protected:
    void SetUp() override {
        Open(a, 1);
        Open(b, 2);
    }
    void TearDown() override {
        a.facade.reset();
        b.facade.reset();
    }
    static void Open(Side& side, int id) {
        side.host->freeImagesOnRelease = true;
        side.facade.reset(CreateOldMjVARO());
        ASSERT_EQ(side.facade->Init(side.host->Renderer(), side.host->Sink()), 1);
        const RECT chat = MakeRect(0, 20, 240, 120);
        side.facade->SetChatRect(&chat);
        side.facade->SetChatPanelId(id);
        side.facade->SetActive(TargetChat, 1);
        // A notice with a VIP badge (image 0) and a link: what it draws names the facade's own objects.
        const std::string line = "/img0004 side " + std::to_string(id) + " www.example.com";
        unsigned char packet[128];
        const int length = WriteChatPacket(packet, sizeof packet, 0, 0, 1, 0, line.c_str(), nullptr);
        side.facade->GetChatPanel()->HandlePacket(length, packet);
    }
    // One frame of side's chat panel, as the calls its own host saw.
    static std::vector<HostCall> Paint(Side& side) {
        side.host->ClearCalls();
        side.facade->GetChatPanel()->Paint(nullptr);
        return side.host->calls;
    }
    static void ExpectOwnFrame(Side& side, int id) {
        const std::vector<HostCall> calls = Paint(side);
        std::string texts;
        int images = 0, zones = 0;
        for (const HostCall& c : calls) {
            if (c.op == HostCall::DrawText) texts += c.text;
            if (c.op == HostCall::ImageDraw) {
                ++images;
                EXPECT_EQ(side.host->ImageBySuffix("gamevip.tga"), side.host->ImageBySuffix(c.text));
            }
            if (c.op == HostCall::AddZone) {
                ++zones;
                EXPECT_EQ(c.last, id) << "the link zone carries its own panel's id";
            }
        }
        EXPECT_NE(texts.find("side " + std::to_string(id)), std::string::npos) << texts;
        EXPECT_EQ(images, 1);
        EXPECT_EQ(zones, 1);
    }

    Side a, b;
};

TEST_F(TwoFacades, EachDrawsThroughItsOwnHostIdAndBadges) {
    ExpectOwnFrame(a, 1);
    ExpectOwnFrame(b, 2);
    // Nothing of a's frame reached b's host and the other way round.
    a.host->ClearCalls();
    b.host->ClearCalls();
    a.facade->GetChatPanel()->Paint(nullptr);
    EXPECT_TRUE(b.host->calls.empty());
}

TEST_F(TwoFacades, ReleasingOneLeavesTheOtherDrawingAsBefore) {
    b.facade->Release();
    b.facade.reset();
    b.host.reset(); // the host goes too: a must never call it
    ExpectOwnFrame(a, 1);

    // A link of a's opens through a, with a's owner id.
    opened.clear();
    platform::SetShellOpenerForTesting(&RecordOpen);
    for (const HostCall& c : Paint(a))
        if (c.op == HostCall::AddZone) a.facade->GetChatPanel()->OpenLink(c.last, c.payload);
    platform::SetShellOpenerForTesting(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.com"});
}

TEST_F(TwoFacades, ReleasingTheFirstLeavesTheSecondDrawingAsBefore) {
    a.facade->Release();
    a.facade.reset();
    a.host.reset();
    ExpectOwnFrame(b, 2);
}

} // namespace
