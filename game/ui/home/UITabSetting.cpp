/*
 * Fills the player card with level, experience, health and avatar, and ties the two switches to
 * the audio manager. The widgets and the avatar prefab must be in place before events are wired or
 * the tab is shown, since the other methods dereference them unchecked. Experience is read from
 * the preferences on the first frame and afterwards arrives through the game events. Each showing
 * copies the stored audio choices into the switches and turns the avatar's anchor on; hiding turns
 * it off again.
 */
#include "ui/home/UITabSetting.h"

#include <string>

#include "assets/AssetLoaders.h"
#include "audio/AudioMgr.h"
#include "core/GameEvents.h"
#include "core/HomeMgr.h"
#include "data/GameDataMgr.h"
#include "engine/render/Color.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/framework/UIAccess.h"

using namespace TalvexFramework;

namespace {

// How far the knob of a switch sits from the track's middle (layout units; on is to the right).
constexpr float kKnobOffset = 34.f;

// The avatar's picture: square, like its frame, framing the commander from the feet (at the anchor)
// to above the helmet.
constexpr int kAvatarTexture = 512;
constexpr float kAvatarHalfHeight = 1.08f;
const glm::vec3 kAvatarCameraOffset{0.f, 0.9f, -10.f};

}  // namespace

void UITabSetting::LoadPrefab() { avatarPrefab_ = AssetLoaders::LoadPrefab(kAvatarTemplate); }

void UITabSetting::GetAllComponents() {
    txtExp = Bind<engine::Text>("txt_exp");
    txtLevelPlayer = Bind<engine::Text>("txt_level_player");
    txtHealth = Bind<engine::Text>("txt_health");
    imgLevelProgress = Bind<engine::Image>("exp_progress");
    toggleMusic = Bind<engine::Toggle>("ToggleMusic");
    toggleSound = Bind<engine::Toggle>("ToggleSound");
    // The result is dropped on purpose: PlaceKnob looks the knob up again by this same name, so
    // the two strings must match.
    for (engine::Toggle* t : {toggleMusic, toggleSound}) Bind().Under(t->node()).Node("knob");
    trPlayerCard_ = BindNode("playerCard");
    trSoundCard_ = BindNode("soundCard");
    rawImageAvatar = Bind<engine::RawImage>("rawImageAvatar");
    imgPortrait = Bind<engine::Image>("portrait");
}

// By the time a handler runs the toggle already holds its new value, which PlaceKnob reads back to
// choose the side.
void UITabSetting::SetUIEvents() {
    Listen(toggleMusic->onValueChanged.Subscribe([this](bool on) {
        ui::Audio().MusicOn(on);
        PlaceKnob(toggleMusic, true);
    }));
    Listen(toggleSound->onValueChanged.Subscribe([this](bool on) {
        ui::Audio().SoundOn(on);
        PlaceKnob(toggleSound, true);
    }));
}

void UITabSetting::AddDelegateEvent() {
    Listen(ui::Events().onExpChange.Subscribe([this](int v) { UpdateUIExp(v); }));
    Listen(ui::Events().onLevelPlayerChange.Subscribe([this](int v) { UpdateUILevelPlayer(v); }));
}

void UITabSetting::OnFirstFrame() { UpdateUIExp(PrefsMgr::ExpPlayer()); }

void UITabSetting::OnShown() {
    // The switches only show the stored choice here: setting them must not raise a change, which
    // would store (and, for a stale switch, flip) the player's choice.
    toggleMusic->SetIsOnWithoutNotify(PrefsMgr::MusicOn());
    toggleSound->SetIsOnWithoutNotify(PrefsMgr::SoundOn());
    // Must follow the two setters above, because the knob's side comes from isOn(). No slide here,
    // as the player has changed nothing.
    PlaceKnob(toggleMusic, false);
    PlaceKnob(toggleSound, false);
    ShowAvatar();
    Morrowfen::PopupAnimations::PopIn(trPlayerCard_);
    Morrowfen::PopupAnimations::PopIn(trSoundCard_, 0.06f);
}

void UITabSetting::OnHidden() { HideAvatar(); }

// A null view is the single sign that nothing can be drawn, whether for want of a home scene, an
// anchor or a ready render target. The last three lines then clear the picture and show the
// portrait instead, so exactly one of the two is visible.
void UITabSetting::ShowAvatar() {
    HomeMgr* home = ui::Home();
    engine::Node* anchor = home ? home->trContainPlayerCharacter : nullptr;
    engine::RenderModelTo2D* view = nullptr;
    if (anchor) {
        anchor->SetActive(true);
        // The figure is recognised by the prefab's name, so it is placed once and reused on later
        // showings. Renaming the placed node would add a second figure.
        if (!anchor->Find(avatarPrefab_->name())) engine::World::Instantiate(*avatarPrefab_, anchor);
        view = anchor->GetComponent<engine::RenderModelTo2D>();
        // Size and framing are set only when the component is first added; it stays on the anchor
        // afterwards.
        if (!view) {
            view = anchor->AddComponent<engine::RenderModelTo2D>();
            view->SetTextureSize(kAvatarTexture, kAvatarTexture);
            view->orthographicSize = kAvatarHalfHeight;
            view->cameraOffset = kAvatarCameraOffset;
            view->ApplyView();
        }
        if (!view->Ready()) view = nullptr;
    }
    rawImageAvatar->SetTexture(view ? view->texture() : nullptr);
    rawImageAvatar->SetColor(view ? engine::Colors::White : engine::Colors::Clear);
    imgPortrait->node()->SetActive(view == nullptr);
}

void UITabSetting::HideAvatar() {
    if (HomeMgr* home = ui::Home(); home && home->trContainPlayerCharacter) home->trContainPlayerCharacter->SetActive(false);
}

void UITabSetting::PlaceKnob(engine::Toggle* toggle, bool animate) {
    engine::Node* knob = toggle->node()->FindTransformRecursive("knob");
    const float x = toggle->isOn() ? kKnobOffset : -kKnobOffset;
    // A slide still running from a quick second tap would otherwise keep pulling the knob towards
    // the old side.
    engine::Tweens::Kill(knob);
    if (animate) {
        engine::Tweens::LocalMoveX(knob, x, 0.15f).SetEase(engine::Ease::OutBack);
    } else {
        glm::vec3 p = knob->localPosition();
        p.x = x;
        knob->SetLocalPosition(p);
    }
}

void UITabSetting::UpdateUIExp(int value) {
    const DataCharacterMgr& chars = *ui::Data().dataCharacterMgr;
    const auto level = chars.GetPlayerLevel(value);
    // No level for this total: labels and bar keep their last values.
    if (!level) return;
    txtExp->SetText(std::to_string(level->progress) + "/" + std::to_string(level->needed));
    txtLevelPlayer->SetText("Level " + std::to_string(level->level) + "/100");
    imgLevelProgress->SetFillAmount(level->Fraction());
    // Levels count from 1 but the health lookup from 0, so level 1 asks for entry 0.
    txtHealth->SetText(std::to_string(chars.GetHealthUser(level->level - 1)));
}

void UITabSetting::UpdateUILevelPlayer(int value) { txtLevelPlayer->SetText(std::to_string(value)); }
