// A chat panel initialised again hands back the badges it holds before it loads new ones, and its
// context numbers the new badges 0 to 4 again; a thumb dragged on a track as tall as the int range
// lands where it snaps.
#include <climits>
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "common/module_directory.h"

namespace {

const char* const badgeFiles[] = {"./data/gamevip.tga", "data/KEMUser.tga", "./data/highadmin.tga", "./data/system.tga",
                                  "./data/globaladmin.tga"};

// Rows: which badges fail to load at both Inits (a badge numbered without an image is held all the same).
struct SecondInitRow {
    const char* name;
    std::vector<std::string> failing;
};

void PrintTo(const SecondInitRow& row, std::ostream* out) { *out << row.name; }

const SecondInitRow secondInitRows[] = {
    {"AllLoaded", {}},
    {"OneMissing", {"./data/highadmin.tga"}},
    {"NoneLoaded",
     {"./data/gamevip.tga", "data/KEMUser.tga", "./data/highadmin.tga", "./data/system.tga", "./data/globaladmin.tga"}},
};

class SecondInit : public ::testing::TestWithParam<SecondInitRow> {
protected:
    RecordingHost host;
};

TEST_P(SecondInit, HandsTheHeldBadgesBackFirst) {
    host.failingSuffixes = GetParam().failing;
    CChatPanel panel;
    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    host.ClearCalls();

    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    const std::vector<HostCall> releases = host.Only(HostCall::ReleaseImage);
    EXPECT_EQ(releases.size(), 5u) << "each badge of the first Init goes back through the renderer once";
    std::vector<std::string> released;
    for (const HostCall& c : releases)
        if (!c.text.empty()) released.push_back(c.text);
    std::vector<std::string> expected;
    for (const char* f : badgeFiles) {
        bool failed = false;
        for (const std::string& s : GetParam().failing)
            failed = failed || s == f;
        if (!failed) expected.push_back(std::string(GetModuleDirectory().GetString()) + f);
    }
    EXPECT_EQ(released, expected);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().op, HostCall::ReleaseImage) << "before the new badges are loaded";
    EXPECT_EQ(host.Only(HostCall::LoadImage).size(), 5u);
    EXPECT_EQ(panel.DrawingContext().ImageCount(), 5) << "numbered 0 to 4 again";
    panel.Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, SecondInit, ::testing::ValuesIn(secondInitRows),
                         [](const auto& param) { return std::string(param.param.name); });

// A track from INT_MIN to INT_MAX: the snapped thumb lies more than INT_MAX pixels below the track's
// top, and must still be rounded and placed as a pixel offset from it.
struct TallTrackRow {
    const char* name;
    int y;
    int thumb;
    int firstRow;
};

void PrintTo(const TallTrackRow& row, std::ostream* out) { *out << row.name; }

const TallTrackRow tallTrackRows[] = {
    {"Bottom", INT_MAX, INT_MAX, 20},
    {"NearTheBottom", INT_MAX - 1000, INT_MAX, 20},
    {"LowerPart", 1500000000, 1503238656, 17},
    {"Middle", 0, 0, 10},
    {"Top", INT_MIN, INT_MIN, 0},
};

class TallTrack : public ChatTest, public ::testing::WithParamInterface<TallTrackRow> {};

TEST_P(TallTrack, ThumbSnapsAndScrolls) {
    const TallTrackRow& row = GetParam();
    AddLines(30); // 30 rows, 10 visible: 20 rows to scroll
    const RECT track = MakeRect(0, INT_MIN, 10, INT_MAX);
    panel.SetTrackRect(&track);
    panel.SetThumbPos(row.y);
    EXPECT_EQ(panel.ThumbPos(), row.thumb);
    EXPECT_EQ(panel.FirstRow(), row.firstRow);
}

INSTANTIATE_TEST_SUITE_P(Rows, TallTrack, ::testing::ValuesIn(tallTrackRows),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
