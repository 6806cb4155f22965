/*
 * Plays the player's side of a battle by itself. StartBattle builds the cards from the saved team
 * and starts two coroutines: one refills the energy, the other picks a card, plays it and waits a
 * random reaction time. OnClickCard pays the cost, starts the cooldown and summons through
 * GamePlayMgr. StopBattle ends the coroutines and cooldowns; it runs when the game ends, on
 * disable and before each new start.
 */
#include "battle/HeadlessPlayerDriver.h"

#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameEvents.h"
#include "data/DataRecords.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "persistence/PrefsMgr.h"

namespace Morrowfen {

using TalvexFramework::PrefsMgr;

void HeadlessPlayerDriver::StartBattle() {
    // Running cooldowns hold positions in cardsActive, so they must end before the list is
    // rebuilt.
    StopBattle();
    cardsActive.clear();
    const auto team = PrefsMgr::GetCurrentTeam();
    for (int i = 0; i < static_cast<int>(team.size()); ++i) {
        if (team[i] == CharacterID::None) continue;
        const auto& d = battle::CharacterData(team[i]);
        Card c;
        c.id = team[i];
        // This is the team slot, which differs from the position in cardsActive once an empty slot
        // is skipped: with slot 0 empty, the card of slot 1 sits at position 0. OnClickCard
        // expects the position.
        c.index = i;
        c.cost = d.EnergyCost;
        c.cooldown = static_cast<float>(d.Cooldown);
        cardsActive.push_back(c);
    }
    cardsPlayed = 0;
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onEndGame.Add(this, &HeadlessPlayerDriver::OnEndGame);
        subscribed_ = true;
    }
    battle::Services().fillPlayerEnergy = [this](int e) { FillEnergyBar(e); };
    fill_ = StartCoroutine(ieAutoFillEnergy());
    play_ = StartCoroutine(iePlay());
}

void HeadlessPlayerDriver::StopBattle() {
    fill_.Stop();
    play_.Stop();
    for (auto& c : cardsActive) c.sweep.Kill(false);
}

void HeadlessPlayerDriver::OnEndGame(bool) { StopBattle(); }

void HeadlessPlayerDriver::OnDisable() { StopBattle(); }

void HeadlessPlayerDriver::OnDestroy() {
    if (auto* ev = battle::Events(); ev && subscribed_) ev->onEndGame.Remove(this, &HeadlessPlayerDriver::OnEndGame);
    subscribed_ = false;
    // The callback captures this object and must not stay registered after it is gone.
    battle::Services().fillPlayerEnergy = nullptr;
}

void HeadlessPlayerDriver::SetTotalEnergy(int v) {
    if (v != currentEnergy)
        for (auto& c : cardsActive) {
            if (v < c.cost)
                c.isActive = false;
            else if (!c.isCooldowing)
                c.isActive = true;
        }
    currentEnergy = v;
}

void HeadlessPlayerDriver::FillEnergyBar(int targetEnergy) {
    // Both values are set, because the fill loop derives the energy from the fraction and would
    // otherwise undo the change on its next step.
    currentFillProgress = static_cast<float>(targetEnergy) / 10.f;
    SetTotalEnergy(targetEnergy);
}

engine::Routine HeadlessPlayerDriver::ieAutoFillEnergy() {
    currentEnergy = 10;
    currentFillProgress = 1.f;
    SetTotalEnergy(10);
    for (auto& c : cardsActive) {
        c.isActive = true;
        c.isCooldowing = false;
    }
    const GamePlayMgr* gm = battle::Gameplay();
    for (;;) {
        if (currentFillProgress <= 1.f) {
            // Read every frame, so a change of the manager's speed takes effect in mid-battle.
            const float speed = gm ? gm->fillEnergySpeed : 1.f;
            currentFillProgress += speed * 0.1f * engine::Time::deltaTime();
            SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));
        }
        co_await engine::NextFrame();
    }
}

void HeadlessPlayerDriver::OnClickCard(int index) {
    if (index < 0 || index >= static_cast<int>(cardsActive.size())) return;
    Card& card = cardsActive[static_cast<size_t>(index)];
    if (!card.isActive) return;  // the HUD's button is not clickable then
    currentFillProgress -= static_cast<float>(card.cost) * 0.1f;
    SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));
    // Set after SetTotalEnergy, which could switch the card back on while it is not yet marked as
    // cooling.
    card.isActive = false;
    card.isCooldowing = true;
    card.sweep.Kill(false);
    const CharacterID id = card.id;
    card.sweep = engine::Tweens::Value(1.f, 0.f, card.cooldown, [](float) {})
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(this)
                     .OnComplete([this, index] {
                         Card& c = cardsActive[static_cast<size_t>(index)];
                         c.isCooldowing = false;
                         if (currentEnergy >= c.cost) c.isActive = true;
                     });
    ++cardsPlayed;
    if (GamePlayMgr* gm = battle::Gameplay())
        gm->SpawnCharacter(id, PrefsMgr::GetLevelCharacter(id), true, glm::vec3(-1000.f), 1.f, false);
}

int HeadlessPlayerDriver::ChooseCard() const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(cardsActive.size()); ++i) {
        const Card& c = cardsActive[static_cast<size_t>(i)];
        if (!c.isActive || c.isCooldowing || c.cost > currentEnergy) continue;
        // The dearest affordable card wins, and the strict comparison keeps the earlier one on a
        // tie: costs 3, 5 and 5 with 6 energy give position 1.
        if (best < 0 || c.cost > cardsActive[static_cast<size_t>(best)].cost) best = i;
    }
    return best;
}

engine::Routine HeadlessPlayerDriver::iePlay() {
    auto& rng = engine::Random::Default();
    co_await engine::Seconds(rng.Range(reactionMin, reactionMax));
    for (;;) {
        const int pick = ChooseCard();
        if (pick < 0) {
            // With nothing playable it looks again on the next frame; the reaction time is spent
            // only at the start and after a play.
            co_await engine::NextFrame();
            continue;
        }
        OnClickCard(pick);
        co_await engine::Seconds(rng.Range(reactionMin, reactionMax));
    }
}

}  // namespace Morrowfen
