// The card boxes' level texts, and the two pointer relays other screens put on their elements,
// driven through the event system by scripted taps.
#include <any>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "core/GameMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/CardUiEventTrigger.h"
#include "ui/battle/SkillUIEventTrigger.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"

using namespace TalvexFramework;

TEST_F(HudFixture, TheLevelTextCountsFromOneAndSaysMaxAtTheRaritysCap) {
    EnterBattle();
    const int cap = game->root().gameDataMgr->dataCharacterMgr->GetMaxUpgradeCharacter(CharacterRarity::Common);
    // Keeps cap - 2 at 1 or more, so the second case below differs from the level 0 one.
    ASSERT_GE(cap, 3);
    struct Case {
        int level;
        std::string text;
    };
    // Stored levels count from 0 and the text adds one. With a cap of 5, level 3 reads "Level 4",
    // while 4 and 5 both read "MAX": the last step is reached at cap - 1, and a value beyond it
    // does not print a number.
    const Case cases[] = {{0, "Level 1"}, {cap - 2, "Level " + std::to_string(cap - 1)}, {cap - 1, "MAX"}, {cap, "MAX"}};
    for (const Case& c : cases) {
        PrefsMgr::SetLevelCharacter(CharacterID::BoxingChicken, c.level);
        // The boxes do not follow the profile by themselves here; loading the team again rereads
        // the level.
        hud().LoadUITeam();
        EXPECT_EQ(hud().cardsTeam[0]->txtLevel->text(), c.text) << "level " << c.level;
    }
}

namespace {

// A 300 x 300 element in the middle of the top layer, hit by taps.
engine::Node* Target(GameHarness& game) {
    engine::Node* n = engine::Node::Create("target", game.root().popupMgr->trCanvasPopupGeneral);
    n->SetLayer(engine::Layers::NameToLayer("UI"));
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({300.f, 300.f});
    n->AddComponent<engine::Image>();
    return n;
}

}  // namespace

TEST_F(HudFixture, TheCardRelayHandsBackItsItemWithEachPointerEvent) {
    engine::Node* target = Target(*game);
    auto* relay = target->AddComponent<Morrowfen::CardUiEventTrigger>();
    // The item is stored in a std::any, so it has to be a real std::string: a bare literal would
    // be kept as const char* and the any_cast in the handler would throw.
    relay->paraItem = std::string("card 7");
    std::vector<std::string> seen;
    // Builds one handler per event name. The handler keeps a reference to the list and a copy of
    // the pointer to the literal, so it stays valid after record returns.
    auto record = [&seen](const char* what) {
        return [&seen, what](engine::PointerEventData&, const std::any& item) {
            seen.push_back(std::string(what) + ":" + std::any_cast<std::string>(item));
        };
    };
    relay->onPointerDown = record("down");
    relay->onPointerUp = record("up");
    relay->onPointerEnter = record("enter");
    game->Step();
    const glm::vec2 centre = glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f;
    input().Tap(centre);
    game->Step(4);
    // Enter and down on the press, up on the release; exit has no action and is skipped.
    const std::vector<std::string> expected = {"enter:card 7", "down:card 7", "up:card 7"};
    EXPECT_EQ(seen, expected);
}

TEST_F(HudFixture, TheSkillRelayReportsPressAndRelease) {
    engine::Node* target = Target(*game);
    auto* relay = target->AddComponent<Morrowfen::SkillUIEventTrigger>();
    std::vector<std::string> seen;
    relay->pointerDownEvent = [&] { seen.push_back("down"); };
    relay->pointerUpEvent = [&] { seen.push_back("up"); };
    game->Step();
    const glm::vec2 centre = glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f;
    // Press and release are scripted apart, unlike a Tap, so that the state while the pointer is
    // held can be checked on its own.
    input().Press(centre);
    game->Step(2);
    EXPECT_EQ(seen, std::vector<std::string>{"down"});
    input().Release(centre);
    game->Step(2);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}
