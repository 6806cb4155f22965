#include "ui/home/UIHome.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"

using namespace TalvexFramework;

namespace {

// A counter that changed jumps a little, so the player sees what moved.
void Punch(engine::Text* text) {
    engine::Node* n = text->node()->parent();
    engine::Tweens::Kill(n);
    n->SetLocalScale(glm::vec3(1.12f));
    engine::Tweens::Scale(n, glm::vec3(1.f), 0.25f).SetEase(engine::Ease::OutBack);
}

void SetCounter(engine::Text* text, int value) {
    const std::string shown = std::to_string(value);
    if (text->text() == shown) return;
    text->SetText(shown);
    Punch(text);
}

}  // namespace

void UIHome::GetAllComponents() {
    txtGold = Bind<engine::Text>("txt_totalcoin");
    txtGem = Bind<engine::Text>("txt_totalGem");
    txtLevelPlayer = Bind<engine::Text>("txt_levelPlayer");
    btPlay = Bind<engine::Button>("bt_play");
    txtPlay = Bind().Under(btPlay->node()).Get<engine::Text>("txt_play");
}

void UIHome::SetUIEvents() { OnClick(btPlay, [this] { PlayNextLevel(); }); }

void UIHome::AddDelegateEvent() {
    GameEvents& events = ui::Events();
    Listen(events.onGoldChange.Subscribe([this](int v) { UpdateUIGold(v); }));
    Listen(events.onGemChange.Subscribe([this](int v) { UpdateUIGem(v); }));
    Listen(events.onExpChange.Subscribe([this](int v) { UpdateUIExp(v); }));
}

void UIHome::OnCreated() { ui::Registry().uiHome = this; }

void UIHome::OnFirstFrame() {
    UpdateUIGold(PrefsMgr::Gold());
    UpdateUIGem(PrefsMgr::Gem());
    UpdateUIExp(PrefsMgr::ExpPlayer());
}

void UIHome::OnShown() {
    // The campaign may have moved on in the battle since the last showing.
    txtPlay->SetText("Play level " + std::to_string(NextCampainLevel() + 1));
    // The pulse is on the button's holder, so the button's own pressed feedback stays free.
    engine::Node* play = btPlay->node()->parent();
    engine::Tweens::Kill(play);
    play->SetLocalScale(glm::vec3(1.f));
    engine::Tweens::Scale(play, glm::vec3(1.05f), 0.7f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void UIHome::UpdateUIGold(int value) { SetCounter(txtGold, value); }
void UIHome::UpdateUIGem(int value) { SetCounter(txtGem, value); }

void UIHome::UpdateUIExp(int value) {
    if (auto level = ui::Data().dataCharacterMgr->GetPlayerLevel(value)) SetCounter(txtLevelPlayer, level->level);
}

int UIHome::NextCampainLevel() {
    const int last = ui::Data().MaxLevelCampain() - 1;
    return std::clamp(PrefsMgr::LevelCampain(), 0, std::max(last, 0));
}

void UIHome::PlayNextLevel() { Morrowfen::UIEnterBattle::ShowForCampainLevel(NextCampainLevel()); }
