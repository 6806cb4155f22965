// The player's side of a battle without the battle HUD: the same energy meter (full at the start,
// refilling 0.1 x fill speed per second of game time, cost x 0.1 per card), the same card rules
// (a card plays when the energy covers it and its cooldown has run) and a simple choice of card:
// after a short reaction time it plays the dearest card it can. Summons through the battle manager.
#pragma once
#include <vector>

#include "core/Enums.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Morrowfen {

class HeadlessPlayerDriver : public engine::Component {
public:
    ENGINE_COMPONENT(HeadlessPlayerDriver)

    struct Card {
        CharacterID id = CharacterID::None;
        int index = 0;  // team slot
        int cost = 0;
        float cooldown = 0.f;
        bool isCooldowing = false;
        bool isActive = true;  // clickable: energy covers it and it is not cooling down
        engine::Tween sweep;   // the cooldown
    };

    // Seconds the bot waits after a play before it picks the next card.
    float reactionMin = 0.4f, reactionMax = 1.2f;

    std::vector<Card> cardsActive;
    int currentEnergy = 0;
    float currentFillProgress = 0.f;
    int cardsPlayed = 0;

    // Builds the cards from the player's current team and starts refilling and playing.
    void StartBattle();
    void StopBattle();
    int TotalEnergy() const { return currentEnergy; }
    void SetTotalEnergy(int v);
    void FillEnergyBar(int targetEnergy);
    // Plays the card in box `index` of cardsActive (the HUD's card tap).
    void OnClickCard(int index);
    // The card the bot plays next: the dearest playable card, the earlier slot on a tie; -1 for none.
    int ChooseCard() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ieAutoFillEnergy();
    engine::Routine iePlay();
    void OnEndGame(bool isVictory);
    engine::RoutineHandle fill_, play_;
    bool subscribed_ = false;
};

}  // namespace Morrowfen
