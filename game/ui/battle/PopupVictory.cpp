/*
 * Pays for a won battle and then reveals what was paid. OnShown rolls the level's list, claims it
 * and lays it out on cards; a tap runs OpenCards, which turns them over and brings in the footer
 * buttons after a delay. The bonus card, the last child of the reward row, stays out of that flow
 * and is filled and turned by the video's reward. Work that ends later is wrapped in IfShown, so
 * it touches the widgets only during the showing that started it.
 */
#include "ui/battle/PopupVictory.h"

#include <memory>

#include "assets/AssetLoaders.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/battle/RewardRoll.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

constexpr float kFooterAfterOpen = 1.0f;  // seconds after the last card turns
constexpr float kBonusFlipDelay = 0.1f;

}  // namespace

// One roll feeds both the cards and the payment, so the amounts shown are the amounts paid. A
// second roll for the claim would make them differ.
void PopupVictory::SetRewardCards(const RewardList& rewards, engine::Node* container, const engine::Node* cardPrefab,
                                  bool isClaimReward, bool isSetColorBackface, bool isActiveLastCard) {
    const std::vector<RolledReward> rolled = RollRewardList(rewards);
    FillRewardCards(rolled, container, cardPrefab, isSetColorBackface, isActiveLastCard);
    if (isClaimReward) ClaimRewards(rolled);
}

void PopupVictory::LoadPrefab() { cardRewardPrefab = AssetLoaders::LoadPrefab(UltilsFuntion::kCardRewardTemplate); }

void PopupVictory::GetAllComponents() {
    imgBackdrop_ = Bind<engine::Image>("");
    backdropAlpha_ = imgBackdrop_->color().a;
    btTapOpen = Bind<engine::Button>("bt_tap_open");
    footerButton = BindNode("footerButton");
    bt_home = Bind().Under(footerButton).Get<engine::Button>("bt_home");
    bt_continue = Bind().Under(footerButton).Get<engine::Button>("bt_continue");
    trContainReward = BindNode("rewards");
    trCardBonus = Bind().Under(trContainReward).Get<engine::Button>("CardBonus");
    trRays_ = BindNode("rays");
    trRibbon_ = BindNode("ribbon");
    trTapHint_ = Bind().Under(btTapOpen->node()).Node("txt_tap");
}

void PopupVictory::SetUIEvents() {
    OnClick(btTapOpen, [this] { OpenCards(); });
    OnClick(trCardBonus, [this] { ClickCardBonus(); });
    OnClick(bt_home, [this] { BackHome(); });
    OnClick(bt_continue, [this] { BackHome(); });
}

void PopupVictory::OnShown() {
    PopupAnimations::FadeIn(imgBackdrop_, backdropAlpha_);
    ui::PlaySound(SoundID::SoundVictory, false);
    // OpenCards leaves the tap button hidden and the footer visible, so both are put back at each
    // showing.
    btTapOpen->node()->SetActive(true);
    footerButton->SetActive(false);
    PopupAnimations::RibbonIn(trRibbon_);
    PopupAnimations::TurnForever(trRays_, 24.f);
    PopupAnimations::Pulse(trTapHint_);

    // The rewards are in the profile from here on; what follows only reveals them.
    RewardList list;
    // An arena win has no list name. The list then stays empty, nothing is paid, and every card
    // but the reserved bonus card is hidden.
    if (auto name = VictoryRewardListName(StaticVariable::currentLevelCampain, PrefsMgr::LevelCampain(),
                                          StaticVariable::battleMode))
        list = FindRewardList(*name);
    SetRewardCards(list, trContainReward, cardRewardPrefab, true, false, true);

    int count = 0;
    for (size_t i = 0; i < trContainReward->childCount(); ++i) {
        engine::Node* card = trContainReward->GetChild(i);
        // The count rises before it is used and only for visible cards: the first waits 0.2
        // seconds, the second 0.4, and hidden cards leave no gap.
        if (card->activeSelf()) UltilsFuntion::ShowCard(card, PopupAnimations::kCardStagger * float(++count));
    }
}

// The rays and the tap hint loop without end, so they have to be stopped here; OnShown starts them
// afresh.
void PopupVictory::OnHidden() {
    engine::Tweens::Kill(trRays_);
    engine::Tweens::Kill(trRibbon_);
    engine::Tweens::Kill(trTapHint_);
}

void PopupVictory::OpenCards() {
    // The last child is the bonus card: it turns only when its video pays.
    int count = 0;
    // The row holds at least the bonus card bound in GetAllComponents, so this unsigned
    // subtraction does not wrap.
    const size_t last = trContainReward->childCount() - 1;
    for (size_t i = 0; i < last; ++i) {
        engine::Node* card = trContainReward->GetChild(i);
        if (card->activeSelf()) UltilsFuntion::OpenCard(card, PopupAnimations::kCardStagger * float(++count));
    }
    btTapOpen->node()->SetActive(false);
    // With three cards the last one starts to turn at 0.6 seconds and the footer follows at 1.6.
    // With no card to turn it comes after 1 second.
    ui::DelayRealTime(float(count) * PopupAnimations::kCardStagger + kFooterAfterOpen, IfShown([this] {
                          footerButton->SetActive(true);
                          PopupAnimations::PopIn(footerButton);
                      }));
}

void PopupVictory::ClickCardBonus() {
    ui::ShowRewardedVideo(MakeBonusReward(), "Video not available!");
}

std::function<void()> PopupVictory::MakeBonusReward() {
    // The video may end after the popup was closed: the card is paid for by watching, so it is
    // granted in any case; the bonus card turns only while this showing is still up.
    auto bonus = std::make_shared<RolledReward>();
    // Built before the bonus is known, so the two lambdas share `bonus`: the returned one writes
    // it when the video pays, and this one reads it afterwards.
    auto reveal = IfShown([this, bonus] {
        engine::Node* card = trCardBonus->node();
        UltilsFuntion::SetRewardCard(card, bonus->kind, bonus->amount, false, false);
        UltilsFuntion::OpenCard(card, kBonusFlipDelay);
    });
    return [bonus, reveal] {
        const CharacterID id = DataCharacterMgr::GetRandomCharacterRarity(CharacterRarity::Common);
        // With no Common character to give, nothing is granted and the bonus card stays unturned.
        if (id == CharacterID::None) return;
        *bonus = {RewardKey::Of(id), engine::Random::Default().Range(3, 6)};
        UltilsFuntion::ClaimReward(bonus->kind, bonus->amount);
        reveal();
    };
}

void PopupVictory::BackHome() {
    ui::Scenes().LoadSceneHome();
    if (StaticVariable::currentTutStep == TutorialStep::None) ui::ShowInterstitial();
}

}  // namespace Morrowfen
