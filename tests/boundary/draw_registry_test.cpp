/*
 * Exercises the process-wide registry that numbers images in the order they are registered, up to
 * 16, and holds the current renderer, hot-zone sink and link owner id. The registry is reached
 * through static calls, so its state would carry over between tests if the fixture did not reset
 * it before and after them. The tests register stub images, look them up by number and unregister
 * ranges. Together they pin one rule: an image keeps its number while it is registered, even when
 * earlier images go.
 */
#include <gtest/gtest.h>

#include <climits>

#include "boundary/draw_registry.h"

namespace {

// Distinct image objects; only their addresses matter to the registry.
class StubImage : public IHostImage {
public:
    void Draw(void*, int, int, int) override {}
};

class DrawRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { DrawRegistry::ResetForTesting(); }
    void TearDown() override { DrawRegistry::ResetForTesting(); }

    // More images than the 16 places in the table, so a test can overfill it or register images it
    // has not used yet.
    StubImage images[20];
};

TEST_F(DrawRegistryTest, StartsEmpty) {
    EXPECT_EQ(DrawRegistry::Renderer(), nullptr);
    EXPECT_EQ(DrawRegistry::HotZoneSink(), nullptr);
    EXPECT_EQ(DrawRegistry::LinkOwnerId(), 0);
    EXPECT_EQ(DrawRegistry::ImageCount(), 0);
    EXPECT_EQ(DrawRegistry::LookupImage(0), nullptr);
}

TEST_F(DrawRegistryTest, HoldsSixteenImagesAndDropsTheRest) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(DrawRegistry::RegisterImage(&images[i]), i);
    EXPECT_EQ(DrawRegistry::RegisterImage(&images[16]), -1);
    // Null gets -1 here because the table is full; while there is room it takes a number like an
    // image does.
    EXPECT_EQ(DrawRegistry::RegisterImage(nullptr), -1);
    EXPECT_EQ(DrawRegistry::ImageCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(DrawRegistry::LookupImage(i), &images[i]) << i;
}

// A null entry uses up the next number, so the image after it gets 2 and not 1. Looking up 1 gives
// null, the same answer as for a number out of range, but the count includes it.
TEST_F(DrawRegistryTest, NullImageKeepsItsNumber) {
    DrawRegistry::RegisterImage(&images[0]);
    EXPECT_EQ(DrawRegistry::RegisterImage(nullptr), 1); // an image that failed to load
    EXPECT_EQ(DrawRegistry::RegisterImage(&images[2]), 2);
    EXPECT_EQ(DrawRegistry::ImageCount(), 3);
    EXPECT_EQ(DrawRegistry::LookupImage(1), nullptr);
    EXPECT_EQ(DrawRegistry::LookupImage(2), &images[2]);
}

TEST_F(DrawRegistryTest, LookupRefusesNumbersOutsideTheTableOrPastTheCount) {
    for (int i = 0; i < 5; ++i)
        DrawRegistry::RegisterImage(&images[i]);
    // With five registered, 5, 7 and 15 lie inside the table but past the count, while the others
    // lie outside the table altogether.
    for (int n : {-1, 5, 7, 15, 16, 17, INT_MIN, INT_MAX})
        EXPECT_EQ(DrawRegistry::LookupImage(n), nullptr) << n;
    EXPECT_EQ(DrawRegistry::LookupImage(4), &images[4]);
    // Even a full table refuses 16 and -1.
    for (int i = 5; i < 16; ++i)
        DrawRegistry::RegisterImage(&images[i]);
    EXPECT_EQ(DrawRegistry::LookupImage(15), &images[15]);
    EXPECT_EQ(DrawRegistry::LookupImage(16), nullptr);
    EXPECT_EQ(DrawRegistry::LookupImage(-1), nullptr);
}

TEST_F(DrawRegistryTest, SettersReplaceThePreviousValue) {
    auto* renderer = reinterpret_cast<IHostRenderer*>(&images[0]); // never called here
    auto* sink = reinterpret_cast<IHotZoneSink*>(&images[1]);
    DrawRegistry::SetRenderer(renderer);
    DrawRegistry::SetHotZoneSink(sink);
    DrawRegistry::SetLinkOwnerId(42);
    EXPECT_EQ(DrawRegistry::Renderer(), renderer);
    EXPECT_EQ(DrawRegistry::HotZoneSink(), sink);
    EXPECT_EQ(DrawRegistry::LinkOwnerId(), 42);
    DrawRegistry::SetRenderer(nullptr);
    DrawRegistry::SetHotZoneSink(nullptr);
    DrawRegistry::SetLinkOwnerId(-7);
    EXPECT_EQ(DrawRegistry::Renderer(), nullptr);
    EXPECT_EQ(DrawRegistry::HotZoneSink(), nullptr);
    EXPECT_EQ(DrawRegistry::LinkOwnerId(), -7);
}

TEST_F(DrawRegistryTest, UnregisteringTheLastImagesGivesTheirNumbersBack) {
    for (int i = 0; i < 5; ++i)
        DrawRegistry::RegisterImage(&images[i]);
    DrawRegistry::UnregisterImages(0, 5);
    EXPECT_EQ(DrawRegistry::ImageCount(), 0);
    EXPECT_EQ(DrawRegistry::LookupImage(0), nullptr);
    // The next panel's images get the numbers 0 to 4 again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DrawRegistry::RegisterImage(&images[10 + i]), i);
    EXPECT_EQ(DrawRegistry::LookupImage(0), &images[10]);
}

TEST_F(DrawRegistryTest, UnregisteringEarlierImagesLeavesTheLaterOnesInPlace) {
    for (int i = 0; i < 10; ++i)
        DrawRegistry::RegisterImage(&images[i]); // two panels' images
    DrawRegistry::UnregisterImages(0, 5);        // the first panel goes
    EXPECT_EQ(DrawRegistry::ImageCount(), 10);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(DrawRegistry::LookupImage(n), nullptr) << n;
    EXPECT_EQ(DrawRegistry::LookupImage(5), &images[5]);
    EXPECT_EQ(DrawRegistry::RegisterImage(&images[10]), 10); // vacant numbers inside stay vacant
    // Emptying 5 to 10 frees the end of the table, and the count then also drops past 0 to 4,
    // vacant since the first call: it ends at 0, not at 5.
    DrawRegistry::UnregisterImages(5, 6);                    // then the second: all numbers free
    EXPECT_EQ(DrawRegistry::ImageCount(), 0);
    EXPECT_EQ(DrawRegistry::RegisterImage(&images[11]), 0);
}

TEST_F(DrawRegistryTest, UnregisteringOutsideTheTableChangesNothing) {
    for (int i = 0; i < 3; ++i)
        DrawRegistry::RegisterImage(&images[i]);
    DrawRegistry::UnregisterImages(3, 5);
    DrawRegistry::UnregisterImages(-10, 5);
    DrawRegistry::UnregisterImages(0, 0);
    DrawRegistry::UnregisterImages(0, -3);
    // Start plus count does not fit in an int here, so a range check that simply added them would
    // overflow.
    DrawRegistry::UnregisterImages(INT_MAX, INT_MAX);
    DrawRegistry::UnregisterImages(INT_MIN, 1);
    EXPECT_EQ(DrawRegistry::ImageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DrawRegistry::LookupImage(i), &images[i]) << i;
    DrawRegistry::UnregisterImages(-2, 3); // numbers -2..0: only 0 is in use
    EXPECT_EQ(DrawRegistry::LookupImage(0), nullptr);
    EXPECT_EQ(DrawRegistry::LookupImage(1), &images[1]);
    // The count was still 3, since 1 and 2 were in use behind the vacant 0.
    DrawRegistry::UnregisterImages(1, INT_MAX); // a count running past the end stops at the end
    EXPECT_EQ(DrawRegistry::ImageCount(), 0);
}

} // namespace
