/*
 * Runs the pause popup. Showing it raises onPauseGame, and both of its buttons raise onResumeGame
 * before they leave. The toggles pass each change straight to the audio manager and are set again
 * from the saved settings at every showing.
 */
#include "ui/battle/PopupPause.h"

#include "audio/AudioMgr.h"
#include "core/GameEvents.h"
#include "core/SceneMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/framework/UIAccess.h"

namespace Morrowfen {

using namespace TalvexFramework;

void PopupPause::GetAllComponents() {
    imgBackdrop_ = Bind<engine::Image>("");
    // Read while binding, before the first FadeIn sets the alpha to 0; read later, it could be a
    // half-faded value.
    backdropAlpha_ = imgBackdrop_->color().a;
    toggleMusic = Bind<engine::Toggle>("ToggleMusic");
    toggleSound = Bind<engine::Toggle>("ToggleSound");
    bt_quit = Bind<engine::Button>("bt_quit");
    bt_continue = Bind<engine::Button>("bt_continue");
    trPanel_ = BindNode("panel");
}

void PopupPause::SetUIEvents() {
    Listen(toggleMusic->onValueChanged.Subscribe([](bool on) { ui::Audio().MusicOn(on); }));
    Listen(toggleSound->onValueChanged.Subscribe([](bool on) { ui::Audio().SoundOn(on); }));
    OnClick(bt_continue, [this] { Continue(); });
    OnClick(bt_quit, [this] { Quit(); });
}

void PopupPause::OnShown() {
    PopupAnimations::FadeIn(imgBackdrop_, backdropAlpha_);
    ui::Events().onPauseGame.Raise();
    // Set without notifying, so that loading the saved state does not run the listeners and switch
    // the audio again.
    toggleMusic->SetIsOnWithoutNotify(PrefsMgr::MusicOn());
    toggleSound->SetIsOnWithoutNotify(PrefsMgr::SoundOn());
    PopupAnimations::PopIn(trPanel_);
}

void PopupPause::Continue() {
    ui::Events().onResumeGame.Raise();
    Close();
}

void PopupPause::Quit() {
    // This path does not pass through Continue(), so it has to lift the pause itself before going
    // home.
    ui::Events().onResumeGame.Raise();
    ui::Scenes().LoadSceneHome();
    Close();
    ui::ShowInterstitial();
}

}  // namespace Morrowfen
