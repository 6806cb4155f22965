// The battle HUD ("UI/UIGameplay", layer CanvasGameplay): the player's half of the card game. It
// refills the energy meter in game time, shows the current team's cards with their costs and
// cooldowns, summons a character when its card is played, shows both towers' health, and carries the
// pause button and the x1/x2 speed button. Keys: 1-6 play boxes 1-6 (as a tap would), Esc or P pause,
// Space continues from the pause popup.
//
// Energy is a progress value (1.0 = a full meter of 10); the integer energy is its tenfold,
// truncated. A card can be played while the energy covers its cost and it is not cooling down; its
// button is kept clickable exactly then, and the play itself checks both again, so two activations
// in one frame (a key and a click) spend once.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Enums.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "ui/battle/ModelCardGameplay.h"
#include "ui/battle/ModelUIPlayer.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Morrowfen {

class UIGameplay : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UIGameplay)
    UIGameplay() = default;
    UIGameplay(const UIGameplay& o) : BaseUI(o) {}

    engine::Node* trContainTeam = nullptr;
    std::vector<std::unique_ptr<ModelCardGameplay>> cardsTeam;
    engine::Text* txtCntEnergy = nullptr;
    engine::Image* imgFillOverlay = nullptr;
    engine::Node* goLightFullBar = nullptr;
    engine::Node* trContainEnergyBar = nullptr;
    std::vector<engine::Animator*> energyCells;  // children 0-9 of "energyBar"
    int currentEnergy = 0;
    float currentFillProgress = 0.f;
    std::vector<std::pair<ModelCardGameplay*, CharacterID>> cardsActive;
    std::unique_ptr<ModelUIPlayer> playerStatus, opponentStatus;
    engine::Button* bt_pause = nullptr;
    engine::Button* btSpeed = nullptr;  // "bt_speed"
    engine::Image* imgSpeed = nullptr;

    void LoadUITeam();
    void OnClickCard(CharacterID id, int level, int index);
    int TotalEnergy() const { return currentEnergy; }
    void SetTotalEnergy(int v);
    void FillEnergyBar(int targetEnergy);
    void ActiveCard(ModelCardGameplay& card, CharacterID id);
    void DeactiveCard(ModelCardGameplay& card, CharacterID id);
    void OnHealthChange(bool isPlayerSide, float percent);
    void OnEndGame(bool isVictory);
    engine::Routine ieAutoFillEnergy();

    // Whether the card in box `index` can be played now (shown, energy covers it, not cooling down).
    bool CanPlay(int index) const;
    // The screen position (render pixels from the bottom-left) of box `index`'s centre.
    glm::vec2 CardScreenPosition(int index) const;
    bool isEndGame() const { return isEndGame_; }

    void Update() override;

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void OnClickPause();
    void OnClickSpeed();
    void ShowSpeed();
    void StartSweep(ModelCardGameplay& card, CharacterID id, float seconds);
    void ShowTutorialOnFirstCard();
    engine::RoutineHandle refill_;
    engine::SpriteRef spriteSpeedX1_, spriteSpeedX2_;
    bool isEndGame_ = false;
};

}  // namespace Morrowfen
