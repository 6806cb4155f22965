// A battle in the running game with the HUD up: the root on a virtual clock, a profile with a team
// of known cards, campaign level 1 entered through the scene flow.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>

#include "core/Enums.h"
#include "core/GameHarness.h"
#include "engine/input/ScriptedInput.h"

namespace Morrowfen {
class UIGameplay;
}

class HudFixture : public ::testing::Test {
public:
    using Team = std::array<CharacterID, 6>;
    // BoxingChicken 2, CaveMan2 3, BigFoot 4, CaveMan1 3 (energy costs), two empty slots.
    static Team DefaultTeam();

protected:
    void SetUp() override;
    void TearDown() override;

    // Owns every card of `team` at level 0 (but those in `unowned`) and makes it team 0, then enters a
    // battle of campaign level 1.
    void EnterBattle(const Team& team = DefaultTeam(), std::initializer_list<CharacterID> unowned = {});
    Morrowfen::UIGameplay& hud();
    engine::ScriptedInput& input();
    // Box of the team slot holding `id` (-1 when none).
    int BoxOf(CharacterID id);
    int CostOf(CharacterID id);
    // Whether the box shows its dim cover / its button takes taps.
    bool Dimmed(int box);
    bool Clickable(int box);
    // Characters of the player's side on the lane.
    size_t Allies();
    // Frames until `pred` or `maxFrames`.
    template <class P>
    bool StepUntil(P&& pred, int maxFrames = 6000) {
        return game->StepUntil(std::forward<P>(pred), maxFrames);
    }

    std::unique_ptr<TalvexFramework::GameHarness> game;
    std::unique_ptr<engine::ScriptedInput> script;
};
