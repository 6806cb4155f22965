// A first start of the game with its tutorial under way: the root on a virtual clock and a fresh
// profile, so the loading ends on the first level's team screen with the overlay pointing at its
// fight button. Taps go through scripted input, where a finger would land.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/GameHarness.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SettingsStore.h"

namespace Morrowfen {
class UITutorial;
class UIGameplay;
}  // namespace Morrowfen

class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A first start (of the store given, else of a fresh one) up to the end of its loading.
    void StartGame(engine::SettingsStore* store = nullptr);
    // The overlay instance showing now, or null.
    Morrowfen::UITutorial* overlay();
    Morrowfen::UIGameplay& hud();
    // A tap on the centre of frame 1 / frame 2 of the overlay, then a few frames.
    void TapFrame(int frame = 1);
    // The step's wait and its pointer: the real-time delays of the screens' hooks are 0.1 s.
    void Settle(double seconds = 0.5) { game->StepSeconds(seconds); }

    std::unique_ptr<TalvexFramework::GameHarness> game;
    std::unique_ptr<engine::ScriptedInput> input;
};
