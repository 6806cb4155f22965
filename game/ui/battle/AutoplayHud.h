// The autoplay bot on the battle HUD: like a player, it waits a reaction time, picks the dearest
// card it can play (the earlier box on a tie) and taps that box on screen through scripted input,
// so a bot battle goes through the real screen: its hit tests, buttons and card rules. Sits on the
// HUD's root and stops when the battle is decided.
#pragma once
#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Morrowfen {

class UIGameplay;

class AutoplayHud : public engine::Component {
public:
    ENGINE_COMPONENT(AutoplayHud)
    AutoplayHud() = default;
    AutoplayHud(const AutoplayHud& o) : Component(o), reactionMin(o.reactionMin), reactionMax(o.reactionMax) {}

    // Seconds of game time between a tap and the next pick.
    float reactionMin = 0.4f, reactionMax = 1.2f;
    int taps = 0;

    // The box the bot plays next, -1 when none can be played.
    static int ChooseCard(const UIGameplay& hud);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine iePlay(UIGameplay* hud);
    std::unique_ptr<engine::ScriptedInput> input_;
    engine::RoutineHandle play_;
};

}  // namespace Morrowfen
