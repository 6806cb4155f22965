/*
 * Prepares a battle: it shows the player's team against the opponent's, lets the player switch
 * teams or exchange the opponent for a rewarded video, and then loads the gameplay scene.
 * ShowForCampainLevel sets the level, shows the screen, and only then sets the mode and fills in
 * the opponent. The level and mode live in StaticVariable and the chosen team in PrefsMgr, so the
 * screen reads them again when it needs them and keeps no copy. Callbacks that may come late check
 * that the screen is still up before they touch its widgets.
 */
#include "ui/battle/UIEnterBattle.h"

#include <stdexcept>
#include <string>

#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/PopupDetailCharacter.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// Wraps each child of the row as a card widget. The reload functions index these cards by team
// slot without a check, so a row with too few children is refused here, while binding; extra
// children are accepted.
std::vector<ModelCardUI> BindRow(const UIBinder& bind, engine::Node* row) {
    std::vector<ModelCardUI> cards;
    cards.reserve(row->childCount());
    for (size_t i = 0; i < row->childCount(); ++i) cards.push_back(ModelCardUI::GetCardUIContent(bind, row->GetChild(i)));
    if (cards.size() < size_t(DataTeamSave::SlotCount))
        throw UIBindError(bind.templatePath(), row->name(), "6 card widgets", "has " + std::to_string(cards.size()) + " children");
    return cards;
}

std::string LevelText(int shownLevel) { return "Level " + std::to_string(shownLevel); }

// Panels grow in as the screen opens, the VS emblem bursts in a little later, a new team number
// jumps.
void PopIn(engine::Node* n, float from, float delay, float duration) {
    engine::Tweens::Kill(n);
    // `from` may lie on either side of 1: 0.92 makes a panel grow, 1.2 makes the team number
    // shrink back.
    n->SetLocalScale(glm::vec3(from));
    // Unlike PopupAnimations::PopIn, this tween does not ask for unscaled time.
    engine::Tweens::Scale(n, glm::vec3(1.f), duration).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

}  // namespace

// Returns null when the level does not exist or the screen cannot be shown, so callers have to
// check the result. Levels count from 0: with 100 levels, 99 is the last valid index.
UIEnterBattle* UIEnterBattle::ShowForCampainLevel(int levelIndex) {
    const int levels = ui::Data().MaxLevelCampain();
    if (levelIndex < 0 || levelIndex >= levels) {
        engine::LogError("campaign level " + std::to_string(levelIndex) + " does not exist: the campaign has levels 0 to " +
                         std::to_string(levels - 1));
        return nullptr;
    }
    // Set before the screen is shown, because OnShown builds the opponent's header from it.
    StaticVariable::currentLevelCampain = levelIndex;
    auto* screen = ui::Popups().Show<UIEnterBattle>(UIName::UIEnterBattle, CanvasType::CanvasPopupHome);
    if (!screen) return nullptr;
    screen->SetParaBattle(BattleType::Campain, {levelIndex});
    screen->ReloadUITeamOpponent(ui::Data().GetTeamLevelCampain(levelIndex));
    return screen;
}

void UIEnterBattle::GetAllComponents() {
    trTeamPlayer = BindNode("trTeamPlayer");
    trTeamOpponent = BindNode("trTeamOpponent");
    // The two info blocks use the same widget names, so each lookup is limited to its own parent.
    // Searching from the root could not tell the player's widgets from the opponent's.
    const UIBinder player = Bind().Under(BindNode("playerinfo"));
    imgAvatarPlayer = player.Get<engine::Image>("img_avatar");
    txtNamePlayer = player.Get<engine::Text>("txt_name");
    txtLevelPlayer = player.Get<engine::Text>("txt_level");
    const UIBinder opponent = Bind().Under(BindNode("opponentInfo"));
    imgAvatarOpponent = opponent.Get<engine::Image>("img_avatar");
    txtNameOpponent = opponent.Get<engine::Text>("txt_name");
    txtLevelOpponent = opponent.Get<engine::Text>("txt_level");
    txtTeam = Bind<engine::Text>("txt_team");
    bt_exchangeopponent = Bind<engine::Button>("bt_changeOpponent");
    btFight_ = Bind<engine::Button>("bt_fight");
    btClose_ = Bind<engine::Button>("bt_close");
    btNext_ = Bind<engine::Button>("bt_next");
    btPrev_ = Bind<engine::Button>("bt_prev");
    vs_ = BindNode("vs");
    teamPlayer = BindRow(Bind(), trTeamPlayer);
    teamOpponent = BindRow(Bind(), trTeamOpponent);
}

void UIEnterBattle::SetUIEvents() {
    OnClick(btFight_, [this] { EnterGame(); });
    OnClick(bt_exchangeopponent, [this] { ChangeOpponent(); });
    OnClick(btClose_, [this] { Close(); });
    OnClick(btNext_, [this] { NextTeam(); });
    OnClick(btPrev_, [this] { PrevTeam(); });
}

void UIEnterBattle::OnCreated() { ui::Registry().uiEnterBattle = this; }

// Fills the player's side and the opponent's header, but not the opponent's cards: whoever shows
// the screen also has to call ReloadUITeamOpponent with a team.
void UIEnterBattle::OnShown() {
    ReloadUITeamPlayer();
    txtLevelPlayer->SetText(LevelText(PrefsMgr::LevelPlayer() + 1));
    ShowOpponentHeader();

    // The parent is scaled, so everything beside the row in the same panel grows with it. The
    // starts are staggered: the player's side at once, the opponent's after 0.05 seconds, the
    // emblem after 0.15.
    PopIn(trTeamPlayer->parent(), 0.92f, 0.f, 0.25f);
    PopIn(trTeamOpponent->parent(), 0.92f, 0.05f, 0.25f);
    PopIn(vs_, 0.2f, 0.15f, 0.35f);
}

// Range(0, 2) yields 0 or 1. With a saved player level of 4 the player reads "Level 5" and the
// opponent "Level 5" or "Level 6".
void UIEnterBattle::ShowOpponentHeader() {
    // Shown only: the opponent's commander is drawn near the player's level, again on every showing.
    txtLevelOpponent->SetText(LevelText(PrefsMgr::LevelPlayer() + engine::Random::Default().Range(0, 2) + 1));
    // The limit itself is no longer a hand-made level: if it were 10, levels 0 to 9 would be.
    // Those levels replace the drawn text with "Level 1" and offer no exchange.
    const bool handMade = StaticVariable::currentLevelCampain < StaticVariable::MaxLevelCampainFixed;
    if (handMade) txtLevelOpponent->SetText(LevelText(1));
    bt_exchangeopponent->node()->SetActive(!handMade);
}

// For a campaign battle paras[0] is the level index; other modes ignore `paras` and leave the
// level and the header as they are. The check comes first, so a throw leaves the shared state
// unchanged.
void UIEnterBattle::SetParaBattle(BattleType battleType, const std::vector<int>& paras) {
    if (battleType == BattleType::Campain && paras.empty())
        throw std::invalid_argument("UIEnterBattle::SetParaBattle: a campaign battle needs its level index");
    StaticVariable::battleMode = battleType;
    if (battleType != BattleType::Campain) return;
    StaticVariable::currentLevelCampain = paras[0];
    // A caller that shows the screen before naming the level still gets the header of that level.
    ShowOpponentHeader();
}

// The battle manager, when there is one, receives the same team as the cards, so the fight matches
// what the screen shows. Each card pops 0.04 seconds after the one before it.
void UIEnterBattle::ReloadUITeamOpponent(const DataTeamSave& team) {
    if (GamePlayMgr* gameplay = ui::Gameplay()) gameplay->teamOpponent = team;
    for (size_t i = 0; i < team.slots.size(); ++i) {
        ReloadCardOpponent(teamOpponent[i], team.slots[i]);
        teamOpponent[i].Pop(0.04f * float(i));
    }
}

// Reads the team in use from PrefsMgr, so a caller that switches teams has to save the new index
// first. The index counts from 0 and the label from 1: index 0 reads "Team 1".
void UIEnterBattle::ReloadUITeamPlayer() {
    const auto team = PrefsMgr::GetCurrentTeam();
    for (size_t i = 0; i < team.size(); ++i) {
        ReloadCardPlayer(teamPlayer[i], team[i]);
        teamPlayer[i].Pop(0.04f * float(i));
    }
    txtTeam->SetText("Team " + std::to_string(PrefsMgr::TeamUsing() + 1));
    PopIn(txtTeam->node(), 1.2f, 0.f, 0.2f);
}

void UIEnterBattle::ReloadCardPlayer(ModelCardUI& widget, CharacterID id) {
    // Runs before the early return in both directions: an empty slot hides the widget, and a later
    // character in that slot brings it back.
    widget.SetShown(id != CharacterID::None);
    if (id == CharacterID::None) return;
    widget.LoadFixedData(id);
    widget.ShowPlayerCard(id);
    // A card the player does not own opens nothing: its slot may have shown another card before.
    if (PrefsMgr::GetCardCharacter(id) > 0) widget.SetClickAction([this, &widget, id] { OnClickCardPlayer(widget, id); });
    else widget.ClearClickAction();
}

void UIEnterBattle::ReloadCardOpponent(ModelCardUI& widget, const DataSlotSave& slot) {
    widget.SetShown(slot.charID != CharacterID::None);
    if (slot.charID == CharacterID::None) return;
    widget.LoadFixedData(slot.charID);
    widget.ShowOtherCard(slot.level);
    // The id and level are copied into the lambda because a click can come long after this call,
    // when `slot` may no longer exist.
    widget.SetClickAction([this, id = slot.charID, level = slot.level] { OnClickCardOpponent(id, level); });
}

void UIEnterBattle::EnterGame() {
    // Checked before loading, so the player stays on this screen and can pick another team.
    if (CheckTeamEmpty()) {
        ui::Popups().ShowPopupText("Team is emplty!", CanvasType::CanvasPopupGeneral);
        return;
    }
    ui::Scenes().LoadGameplay();
}

bool UIEnterBattle::CheckTeamEmpty() const {
    // Only owned cards can be played: a team of locked cards would enter a battle with nothing to tap.
    for (CharacterID id : PrefsMgr::GetCurrentTeam())
        if (id != CharacterID::None && PrefsMgr::GetCardCharacter(id) > 0) return false;
    return true;
}

void UIEnterBattle::NextTeam() {
    int team = PrefsMgr::TeamUsing() + 1;
    // Teams are numbered 0 to MaxTeam - 1, so a step past the last one wraps to 0. PrevTeam wraps
    // the other way, from 0 to the last.
    if (team > GameConfig::MaxTeam - 1) team = 0;
    PrefsMgr::SetTeamUsing(team);
    ReloadUITeamPlayer();
}

void UIEnterBattle::PrevTeam() {
    int team = PrefsMgr::TeamUsing() - 1;
    if (team < 0) team = GameConfig::MaxTeam - 1;
    PrefsMgr::SetTeamUsing(team);
    ReloadUITeamPlayer();
}

// Needs btFight_, so it may be called only after GetAllComponents has run.
engine::RectTransform* UIEnterBattle::GetRectBtFight() const { return btFight_->node()->GetComponent<engine::RectTransform>(); }

// `widget` is an element of teamPlayer, and both the click action and the upgrade callback keep a
// reference to it. The vector must therefore not be refilled or grown while either can still run.
void UIEnterBattle::OnClickCardPlayer(ModelCardUI& widget, CharacterID id) {
    auto* detail = ui::Popups().Show<PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome);
    if (!detail) return;
    // The player's own cards pass -1 where the opponent's cards pass their slot's level.
    detail->LoadUICharacter(id, -1);
    // An upgrade made in the detail shows on this card at once, while this screen is still up.
    detail->callbackClickUpgrade = IfShown([this, &widget, id] {
        ReloadCardPlayer(widget, id);
        widget.Pop();
    });
}

void UIEnterBattle::OnClickCardOpponent(CharacterID id, int level) {
    if (auto* detail = ui::Popups().Show<PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome))
        detail->LoadUICharacter(id, level);
}

// Only a campaign battle has a level whose team can be exchanged, so in other modes the click does
// nothing and no video starts.
void UIEnterBattle::ChangeOpponent() {
    if (StaticVariable::battleMode != BattleType::Campain) return;
    ui::ShowRewardedVideo(RewardChangeOpponent(), "Video not available!");
}

std::function<void()> UIEnterBattle::RewardChangeOpponent() {
    // The level is the one the video was watched for, even if the screen shows another by the time
    // the reward comes.
    const int level = StaticVariable::currentLevelCampain;
    // IfShown would tie this to a single showing. IfAlive also lets a later showing of the same
    // level pick up the new team, and the checks inside decide that at the moment the reward
    // arrives.
    std::function<void()> show = IfAlive([this, level] {
        if (!isShown() || StaticVariable::isInBattle || StaticVariable::currentLevelCampain != level) return;
        ReloadUITeamOpponent(ui::Data().GetTeamLevelCampain(level));
    });
    return [level, show] {
        // Done outside the checks in `show`, so the exchange that was paid for takes effect even
        // when the screen is closed. It has to come first, because `show` then reads the level's
        // team again.
        ui::Data().ExChangeTeamLevel(level);
        show();
    };
}

}  // namespace Morrowfen
