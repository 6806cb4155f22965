/*
 * Checks the easing curves as plain functions, with no world or clock. One test runs through every
 * ease and pins its ends, the next compares chosen curves with known values between the ends, and
 * the last covers the default and the lookup by name. Loops run up to Ease::Count, so an ease
 * added before it is covered without a change here.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::EaseValue(e, 0.f), 0.f) << engine::EaseName(e);
        EXPECT_EQ(engine::EaseValue(e, 1.f), 1.f) << engine::EaseName(e);
        // Input outside 0 to 1 is held at the nearer end. The ends are compared exactly, so a
        // curve whose formula only comes close to 0 or 1 there would fail.
        EXPECT_EQ(engine::EaseValue(e, -0.5f), 0.f) << engine::EaseName(e);
        EXPECT_EQ(engine::EaseValue(e, 1.5f), 1.f) << engine::EaseName(e);
    }
}

TEST(Ease, MidpointsAndQuarterPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Only the input is limited, not the result: OutBack gives 1.0876975 and InBack -0.0876975
    // halfway. The InOut curves join two halves, so InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125
    // and at 0.75 it is 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.9f, 0.988125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, DefaultIsOutQuadAndNamesRoundTrip) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease back = Ease::Linear;
        // Stops at the first name that is not found, as comparing back would then say nothing.
        ASSERT_TRUE(engine::EaseFromName(engine::EaseName(static_cast<Ease>(i)), back));
        EXPECT_EQ(back, static_cast<Ease>(i));
    }
    Ease e = Ease::Linear;
    EXPECT_FALSE(engine::EaseFromName("outquad", e));  // names are exact
    // A null name is answered with false, like an unknown one.
    EXPECT_FALSE(engine::EaseFromName(nullptr, e));
}
