// The free packs' countdown label.
#include <gtest/gtest.h>

#include "ui/shop/ShopTexts.h"

namespace {

// Checks the label at its edges: a part second is dropped, not rounded, so 61.9 reads 01:01 and
// 0.4 reads 00:00, and negative time also reads 00:00.
TEST(ShopTexts, TheCountdownShowsWholeMinutesAndSecondsAndNeverGoesBelowZero) {
    struct Case {
        float remaining;
        const char* label;
    };
    for (const Case c : {Case{300.f, "05:00"}, Case{299.5f, "04:59"}, Case{299.f, "04:59"}, Case{61.9f, "01:01"},
                         Case{59.f, "00:59"}, Case{0.4f, "00:00"}, Case{0.f, "00:00"}, Case{-0.5f, "00:00"}})
        EXPECT_EQ(Morrowfen::ShopTexts::Countdown(c.remaining), c.label) << c.remaining;
}

}  // namespace
