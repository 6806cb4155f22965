// The event hub: the profile, the battle and the screens tell each other about changes through these
// slots without holding each other. Built once by the root; also installs the default pause and
// resume listeners, which set the game's time scale to 0 and 1.
//
//   gameMgr->gameEvents->onGoldChange.Add(this, &UIHome::UpdateUIGold);   // subscribe
//   gameMgr->gameEvents->onGoldChange.Remove(this, &UIHome::UpdateUIGold); // unsubscribe
//   gameEvents.onGoldChange.Raise(total);
// See EventSlot for listener identity and what a raise sees.
#pragma once
#include "core/Enums.h"
#include "core/EventSlot.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

class GameMgr;

class GameEvents {
public:
    // Listener signatures.
    using OnEventNoPara = void();
    using OnEndGame = void(bool isVictory);
    using OnEvent1ParaInt = void(int value);
    using OnHealthChange = void(bool isPlayerSide, float percentHealth);
    using OnCardChange = void(CharacterID id);
    using OnCharacterDied = void(engine::Node* gochar);

    explicit GameEvents(GameMgr* gameMgr = nullptr);
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    GameMgr* gameMgr;

    EventSlot<OnEventNoPara> onRestart;
    EventSlot<OnEventNoPara> onPauseGame;
    EventSlot<OnEventNoPara> onResumeGame;
    EventSlot<OnEventNoPara> onExitGameplay;
    EventSlot<OnEndGame> onEndGame;
    EventSlot<OnEvent1ParaInt> onExpChange;
    EventSlot<OnEvent1ParaInt> onGoldChange;
    EventSlot<OnEvent1ParaInt> onGemChange;
    EventSlot<OnEvent1ParaInt> onArenaScoreChange;
    EventSlot<OnEvent1ParaInt> onLevelPlayerChange;
    EventSlot<OnEvent1ParaInt> onXpChange;
    EventSlot<OnCardChange> onCardChange;
    EventSlot<OnHealthChange> onHealthChange;
    EventSlot<OnCharacterDied> onCharacterDead;

private:
    void PauseGame();
    void ResumeGame();
};

}  // namespace TalvexFramework
