// What the screen tests start from: a returning player's game (no first-run seeding, no tutorial,
// every team empty), stepped past the loading cover with the pack offer that greets such a player
// put away, so that it lies over none of the screens under test.
#pragma once
#include <initializer_list>
#include <memory>

#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"

namespace test_support {

// Team `team` as `ids` in slot order, the rest of its six slots empty.
inline void SetTeamSlots(int team, std::initializer_list<CharacterID> ids) {
    using TalvexFramework::PrefsMgr;
    int slot = 0;
    for (CharacterID id : ids) PrefsMgr::SetTeam(team, slot++, id);
    for (; slot < 6; ++slot) PrefsMgr::SetTeam(team, slot, CharacterID::None);
}

// A new root made with `options` (started here, whatever `options.start` says).
inline std::unique_ptr<TalvexFramework::GameHarness> StartReturningPlayer(TalvexFramework::GameHarness::Options options) {
    using namespace TalvexFramework;
    options.start = false;
    auto game = std::make_unique<GameHarness>(options);
    PrefsMgr::SetIsFirstPlay(false);
    PrefsMgr::SetIsRunTutorial(false);
    for (int t = 0; t < GameConfig::MaxTeam; ++t) SetTeamSlots(t, {});
    game->Start();
    game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
    game->root().popupMgr->HidePopUp(UIName::PopupPackOffer);
    return game;
}

}  // namespace test_support
