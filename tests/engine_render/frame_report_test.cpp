#include <gtest/gtest.h>

#include "engine/render/FrameReport.h"

using engine::FrameReport;

TEST(FrameReport, PercentilesAndTheWorstFrameByItsNumber) {
    FrameReport r;
    // 100 frames of 1..99 ms and one of 150 ms, the 7th; draw calls 10, the 7th 30.
    for (int i = 1; i <= 100; ++i) {
        const int ms = i == 7 ? 150 : (i < 7 ? i : i == 100 ? 7 : i);
        r.Add(ms * 1e-3, i == 7 ? 30 : 10);
    }
    const auto s = r.Summarise();
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.median, 0.050, 1e-9);
    EXPECT_NEAR(s.p95, 0.095, 1e-9);
    EXPECT_NEAR(s.p99, 0.099, 1e-9);
    EXPECT_NEAR(s.worst, 0.150, 1e-9);
    EXPECT_EQ(s.worstFrame, 7);
    EXPECT_EQ(s.drawCallsMedian, 10);
    EXPECT_EQ(s.drawCallsMax, 30);
    EXPECT_EQ(s.slowFrames, (std::vector<long>{7})) << "only the hitch is over twice the median";

    // From frame 8 on the hitch is left out, and frames keep their numbers.
    const auto later = r.Summarise(8);
    EXPECT_EQ(later.frames, 93);
    EXPECT_NEAR(later.worst, 0.099, 1e-9);
    EXPECT_EQ(later.worstFrame, 99);
    EXPECT_EQ(later.drawCallsMax, 10);
}

TEST(FrameReport, NoFramesGiveAnEmptySummary) {
    FrameReport r;
    EXPECT_EQ(r.Summarise().frames, 0);
    r.Add(0.01, 1);
    EXPECT_EQ(r.Summarise(5).frames, 0);
    EXPECT_NE(FrameReport::Format(r.Summarise()).find("frame 1"), std::string::npos);
}

TEST(FrameReport, AMarkNamesTheFramesFromTheNextOneOnInTheReportBeingRecorded) {
    FrameReport::Mark("ignored");  // nothing records yet: no report takes it
    FrameReport r;
    FrameReport::SetRecording(&r);
    r.Add(0.010, 1);
    r.Add(0.010, 1);
    FrameReport::Mark("battle");
    r.Add(0.500, 9);  // the entry frame of the battle
    r.Add(0.012, 4);
    FrameReport::SetRecording(nullptr);
    FrameReport::Mark("after");  // no report records any more
    ASSERT_EQ(r.sections().size(), 1u);
    EXPECT_EQ(r.sections()[0].name, "battle");
    EXPECT_EQ(r.sections()[0].first, 3);
    const auto battle = r.Summarise(r.sections()[0].first);
    EXPECT_EQ(battle.frames, 2);
    EXPECT_EQ(battle.worstFrame, 3);
}
