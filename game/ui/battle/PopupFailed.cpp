#include "ui/battle/PopupFailed.h"

#include <memory>
#include <vector>

#include "assets/AssetLoaders.h"
#include "battle/GamePlayMgr.h"
#include "core/GameEvents.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/battle/RewardRoll.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

void PopupFailed::LoadPrefab() { cardRewardPrefab = AssetLoaders::LoadPrefab(UltilsFuntion::kCardRewardTemplate); }

void PopupFailed::GetAllComponents() {
    imgBackdrop_ = Bind<engine::Image>("");
    backdropAlpha_ = imgBackdrop_->color().a;
    trContainReward = BindNode("rewards");
    bt_free_reward = Bind<engine::Button>("bt_free_reward");
    bt_back = Bind<engine::Button>("bt_back");
    bt_restart = Bind<engine::Button>("bt_restart");
    trRibbon_ = BindNode("ribbon");
}

void PopupFailed::SetUIEvents() {
    OnClick(bt_free_reward, [this] { ClickFreeReward(); });
    OnClick(bt_back, [this] { BackHome(); });
    OnClick(bt_restart, [this] { Restart(); });
}

void PopupFailed::OnShown() {
    PopupAnimations::FadeIn(imgBackdrop_, backdropAlpha_);
    bt_free_reward->node()->SetActive(true);
    PopupAnimations::RibbonIn(trRibbon_);
    // A fresh row of face-down cards, whatever an earlier video paid.
    for (size_t i = 0; i < trContainReward->childCount(); ++i) {
        engine::Node* card = trContainReward->GetChild(i);
        card->SetActive(true);
        UltilsFuntion::ShowCard(card, PopupAnimations::kCardStagger * float(i));
    }
    ui::PlaySound(SoundID::SoundFailed, false);
}

void PopupFailed::ClickFreeReward() {
    ui::ShowRewardedVideo(MakeFreeReward(), "Video not available");
}

std::function<void()> PopupFailed::MakeFreeReward() {
    // The video may end after the popup was closed or a new battle began: the rewards are paid for
    // by watching, so they are granted in any case; the cards show them only while this showing is
    // still up.
    auto rolled = std::make_shared<std::vector<RolledReward>>();
    auto reveal = IfShown([this, rolled] {
        bt_free_reward->node()->SetActive(false);
        FillRewardCards(*rolled, trContainReward, cardRewardPrefab, false, false);
        for (size_t i = 0; i < trContainReward->childCount(); ++i)
            UltilsFuntion::OpenCard(trContainReward->GetChild(i), PopupAnimations::kCardStagger * float(i));
    });
    return [rolled, reveal] {
        *rolled = RollRewardList(FindRewardList("loseLevel"));
        ClaimRewards(*rolled);
        reveal();
    };
}

void PopupFailed::BackHome() {
    ui::Scenes().LoadSceneHome();
    if (StaticVariable::currentTutStep == TutorialStep::None) ui::ShowInterstitial();
}

void PopupFailed::Restart() {
    ui::Events().onExitGameplay.Raise();
    Close();
    GamePlayMgr* battle = ui::Gameplay();
    if (battle) battle->node()->SetActive(true);
    // The battle screen rebuilds its cards and refills the meter when it is shown again.
    ui::Popups().HidePopUp(UIName::UIGameplay);
    ui::Popups().ShowPopup(UIName::UIGameplay, CanvasType::CanvasGameplay);
    // The opponent the battle manager still holds is fought again.
    if (battle) battle->EnterGame(false);
    ui::ShowInterstitial();
}

}  // namespace Morrowfen
