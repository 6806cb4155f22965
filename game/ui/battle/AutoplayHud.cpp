/*
 * Runs the bot as a coroutine that starts when the component is enabled on a node with the HUD and
 * stops when it is disabled. Each round picks a card, taps its box and waits a random reaction
 * time.
 */
#include "ui/battle/AutoplayHud.h"

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "ui/battle/UIGameplay.h"

namespace Morrowfen {

int AutoplayHud::ChooseCard(const UIGameplay& hud) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(hud.cardsTeam.size()); ++i) {
        if (!hud.CanPlay(i)) continue;
        // The strict comparison keeps the earlier box: playable costs 3, 5, 5 give index 1.
        if (best < 0 || hud.cardsTeam[static_cast<size_t>(i)]->energyCost > hud.cardsTeam[static_cast<size_t>(best)]->energyCost)
            best = i;
    }
    return best;
}

void AutoplayHud::OnEnable() {
    auto* hud = node()->GetComponent<UIGameplay>();
    if (!hud) return;
    if (!input_) input_ = std::make_unique<engine::ScriptedInput>(engine::World::Current());
    play_ = StartCoroutine(iePlay(hud));
}

void AutoplayHud::OnDisable() {
    // Stopped first, because the coroutine taps through the input released next.
    play_.Stop();
    input_.reset();
}

engine::Routine AutoplayHud::iePlay(UIGameplay* hud) {
    auto& rng = engine::Random::Default();
    co_await engine::Seconds(rng.Range(reactionMin, reactionMax));
    while (!hud->isEndGame()) {
        const int pick = ChooseCard(*hud);
        if (pick < 0) {
            // Looks again next frame, with no new reaction wait.
            co_await engine::NextFrame();
            continue;
        }
        input_->Tap(hud->CardScreenPosition(pick));
        ++taps;
        co_await engine::Seconds(rng.Range(reactionMin, reactionMax));
    }
}

}  // namespace Morrowfen
