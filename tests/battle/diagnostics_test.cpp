// The battle's diagnostic lines: off by default, and when on, the lines a debug session reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleLog.h"
#include "engine/core/Log.h"

using namespace battle_test;
using namespace Morrowfen;

TEST(Diagnostics, ACharacterThatFindsATargetLogsItsAttack) {
    BattleFixture f(DataPatch().Skills("CaveMan1", {}));
    std::vector<std::string> lines;
    engine::SetLogSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    auto count = [&](const std::string& m) { return std::count(lines.begin(), lines.end(), m); };

    auto* quiet = f.Spawn(CharacterID::CaveMan1, true, 8.f);  // the enemy tower is within reach
    f.StepUntil([&] { return quiet->cntAttack > 0; }, 5.0);
    ASSERT_GT(quiet->cntAttack, 0);
    EXPECT_EQ(count("attack"), 0);  // off by default

    battle::DiagnosticsOn() = true;
    auto* loud = f.Spawn(CharacterID::CaveMan1, true, 8.f);
    f.StepUntil([&] { return loud->cntAttack > 0; }, 5.0);
    battle::DiagnosticsOn() = false;
    engine::SetLogSink(nullptr);
    EXPECT_GE(count("attack"), 1);
    EXPECT_EQ(count("player team"), 1);
}
