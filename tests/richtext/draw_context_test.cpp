/*
 * Checks how DrawContext numbers images: registering hands out the next number, lookup turns a
 * number back into its pointer, and unregistering vacates a range. The count is one past the
 * highest number in use, not the number of images held, so it falls only when the vacated numbers
 * reach its end. Numbers already handed out therefore stay valid while other images go.
 */
#include <gtest/gtest.h>

#include <climits>

#include "richtext/draw_context.h"

namespace {

// Distinct image objects; only their addresses matter to the table.
class StubImage : public IHostImage {
public:
    void Draw(void*, int, int, int) override {}
};

class DrawContextTest : public ::testing::Test {
protected:
    DrawContext context;
    // More images than the sixteen places, so a refused or later image differs in address from
    // those already held.
    StubImage images[20];
};

TEST_F(DrawContextTest, StartsEmpty) {
    EXPECT_EQ(context.renderer, nullptr);
    EXPECT_EQ(context.sink, nullptr);
    EXPECT_EQ(context.linkOwnerId, 0);
    EXPECT_EQ(context.ImageCount(), 0);
    EXPECT_EQ(context.LookupImage(0), nullptr);
}

TEST_F(DrawContextTest, HoldsSixteenImagesAndDropsTheRest) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(context.RegisterImage(&images[i]), i);
    EXPECT_EQ(context.RegisterImage(&images[16]), -1);
    // A null takes a number while there is room, but a full table refuses it like any other image.
    EXPECT_EQ(context.RegisterImage(nullptr), -1);
    EXPECT_EQ(context.ImageCount(), 16);
    // The refused calls must not have overwritten a place.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(context.LookupImage(i), &images[i]) << i;
}

TEST_F(DrawContextTest, NullImageKeepsItsNumber) {
    context.RegisterImage(&images[0]);
    // If the null took no number, the next image would get 1 and the numbers would no longer
    // follow the order of registration.
    EXPECT_EQ(context.RegisterImage(nullptr), 1); // an image that failed to load
    EXPECT_EQ(context.RegisterImage(&images[2]), 2);
    EXPECT_EQ(context.ImageCount(), 3);
    EXPECT_EQ(context.LookupImage(1), nullptr);
    EXPECT_EQ(context.LookupImage(2), &images[2]);
}

TEST_F(DrawContextTest, LookupRefusesNumbersOutsideTheTableOrPastTheCount) {
    for (int i = 0; i < 5; ++i)
        context.RegisterImage(&images[i]);
    // 5, 7 and 15 lie inside the table but past the count of 5; 16 and 17 lie past the table
    // itself.
    for (int n : {-1, 5, 7, 15, 16, 17, INT_MIN, INT_MAX})
        EXPECT_EQ(context.LookupImage(n), nullptr) << n;
    EXPECT_EQ(context.LookupImage(4), &images[4]);
    // Even a full table refuses 16 and -1.
    for (int i = 5; i < 16; ++i)
        context.RegisterImage(&images[i]);
    EXPECT_EQ(context.LookupImage(15), &images[15]);
    EXPECT_EQ(context.LookupImage(16), nullptr);
    EXPECT_EQ(context.LookupImage(-1), nullptr);
}

TEST_F(DrawContextTest, UnregisteringTheLastImagesGivesTheirNumbersBack) {
    for (int i = 0; i < 5; ++i)
        context.RegisterImage(&images[i]);
    context.UnregisterImages(0, 5);
    EXPECT_EQ(context.ImageCount(), 0);
    EXPECT_EQ(context.LookupImage(0), nullptr);
    // The next panel's images get the numbers 0 to 4 again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(context.RegisterImage(&images[10 + i]), i);
    EXPECT_EQ(context.LookupImage(0), &images[10]);
}

TEST_F(DrawContextTest, UnregisteringEarlierImagesLeavesTheLaterOnesInPlace) {
    for (int i = 0; i < 10; ++i)
        context.RegisterImage(&images[i]); // two groups of images
    context.UnregisterImages(0, 5);        // the first group goes
    // Number 9 is still in use, so the count cannot fall although five places are vacant.
    EXPECT_EQ(context.ImageCount(), 10);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(context.LookupImage(n), nullptr) << n;
    EXPECT_EQ(context.LookupImage(5), &images[5]);
    EXPECT_EQ(context.RegisterImage(&images[10]), 10); // vacant numbers inside stay vacant
    // Vacates 5 to 10. As 0 to 4 are vacant already, the count drops past them too, from 11 to 0
    // and not to 5.
    context.UnregisterImages(5, 6);                    // then the second: all numbers free
    EXPECT_EQ(context.ImageCount(), 0);
    EXPECT_EQ(context.RegisterImage(&images[11]), 0);
}

TEST_F(DrawContextTest, UnregisteringOutsideTheTableChangesNothing) {
    for (int i = 0; i < 3; ++i)
        context.RegisterImage(&images[i]);
    // Starts at the count, where nothing is registered yet.
    context.UnregisterImages(3, 5);
    context.UnregisterImages(-10, 5);
    context.UnregisterImages(0, 0);
    context.UnregisterImages(0, -3);
    // First number plus count exceeds the int range here, so the end of the range cannot be a
    // plain int sum.
    context.UnregisterImages(INT_MAX, INT_MAX);
    context.UnregisterImages(INT_MIN, 1);
    EXPECT_EQ(context.ImageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(context.LookupImage(i), &images[i]) << i;
    // The part below 0 is cut off and not shifted into the table, so 1 and 2 stay and keep the
    // count at 3.
    context.UnregisterImages(-2, 3); // numbers -2..0: only 0 is in use
    EXPECT_EQ(context.LookupImage(0), nullptr);
    EXPECT_EQ(context.LookupImage(1), &images[1]);
    context.UnregisterImages(1, INT_MAX); // a count running past the end stops at the end
    // Number 0 was vacated just before, so with 1 and 2 gone nothing holds the count up.
    EXPECT_EQ(context.ImageCount(), 0);
}

} // namespace
