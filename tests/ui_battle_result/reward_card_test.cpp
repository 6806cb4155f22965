// One reward card: what filling it shows, tints and grants; popping in and turning over; the
// sprite loaders of the data's path rule.
#include "ResultFixture.h"
#include "assets/AssetLoaders.h"
#include "core/GameEvents.h"
#include "engine/core/Subscription.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "pool/SimplePool.h"
#include "ui/home/UltilsFuntion.h"

namespace result_test {
namespace {

// Fills, pops in and turns over a single card through the static functions of UltilsFuntion, then
// reads the outcome back from the card's child nodes, the profile and the event bus. Each test
// gets its own card, spawned from the reward prefab into the general popup layer. Nothing animates
// by itself: time moves only when a test steps the game, so the checks between steps look at exact
// moments of an animation.
class RewardCard : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        card = SimplePool::Spawn(AssetLoaders::LoadPrefab(UltilsFuntion::kCardRewardTemplate));
        card->SetParent(ui::Popups().trCanvasPopupGeneral, false);
    }
    // An empty name means the card's own root. Any other name must be an element inside the card
    // that carries an Image, since the result is used without a null check.
    engine::Color ColorOf(std::string_view element) const {
        engine::Node* n = element.empty() ? card : card->FindTransformRecursive(element);
        return n->GetComponent<engine::Image>()->color();
    }
    engine::Node* card = nullptr;
};

TEST_F(RewardCard, FillingShowsTheRewardInItsColours) {
    const engine::Color white = engine::Colors::White;
    const engine::Color gem = engine::Rgb255(0, 221, 255), unique = engine::Rgb255(255, 60, 60);
    struct Case {
        RewardKey kind;
        int value;
        // Chooses whether root and centre take the front's tint or stay white: Gem with 5 gives a
        // white back when false and the gem colour on all three when true.
        bool colorBack;
        std::string text;
        engine::Color front, root, center;
        bool rarityShown;
    };
    // The rows run in order on one card, so each must also undo the one before. The last row has
    // to clear the "x3", the red tint and the rarity badge that the SunGod row left, and it stays
    // white although a coloured back is asked for.
    const Case cases[] = {
        {RewardKey::Of(CurrencyType::Gold), 120, false, "+120", engine::Rgb255(255, 235, 4), white, white, false},
        {RewardKey::Of(CurrencyType::Gem), 5, false, "+5", gem, white, white, false},
        {RewardKey::Of(CurrencyType::Gem), 5, true, "+5", gem, gem, gem, false},
        {RewardKey::Of(CurrencyType::Exp), 30, true, "+30", engine::Rgb255(0, 255, 0), engine::Rgb255(0, 255, 0),
         engine::Rgb255(0, 255, 0), false},
        {RewardKey::Of(CharacterID::SunGod), 3, false, "x3", unique, white, white, true},
        {RewardKey::Of(CharacterID::SunGod), 3, true, "x3", unique, unique, unique, true},
        {RewardKey::Of(CharacterRarity::Rare), 1, true, "", white, white, white, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind) + (c.colorBack ? " coloured back" : " white back"));
        // The last argument is the claim flag; false keeps this test to looks alone.
        UltilsFuntion::SetRewardCard(card, c.kind, c.value, c.colorBack, false);
        EXPECT_EQ(CardText(card), c.text);
        EXPECT_EQ(ColorOf("frontFace"), c.front);
        EXPECT_EQ(ColorOf(""), c.root);
        EXPECT_EQ(ColorOf("img_center"), c.center);
        EXPECT_EQ(UltilsFuntion::GetColorInsideReward(c.kind), UltilsFuntion::GetColorReward(c.kind));
        // A character's rarity shows by its badge and name as well as by colour.
        EXPECT_EQ(card->FindTransformRecursive("imgRarity")->activeSelf(), c.rarityShown);
        if (c.rarityShown) {
            EXPECT_EQ(card->FindTransformRecursive("txt_rarity")->GetComponent<engine::Text>()->text(), "UNIQUE");
        }
    }
}

TEST_F(RewardCard, ClaimingGrantsAndRaisesTheCurrencyEvents) {
    ASSERT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::SunGod), -1);
    // Starting amounts are read rather than assumed, so the expected totals below are relative to
    // whatever profile the fixture gives.
    const int gold = PrefsMgr::Gold(), gem = PrefsMgr::Gem(), exp = PrefsMgr::ExpPlayer();

    // Not claiming changes nothing.
    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CharacterID::SunGod), 4, false, false);
    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CurrencyType::Gold), 50, false, false);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::SunGod), -1);
    EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::SunGod), 0);
    EXPECT_EQ(PrefsMgr::Gold(), gold);

    std::vector<std::string> raised;
    auto& ev = ui::Events();
    // Declared after the vector and so destroyed before it: the handlers hold a reference to
    // raised.
    engine::SubscriptionList subs;
    subs += ev.onGoldChange.Subscribe([&](int v) { raised.push_back("gold " + std::to_string(v)); });
    subs += ev.onGemChange.Subscribe([&](int v) { raised.push_back("gem " + std::to_string(v)); });
    subs += ev.onExpChange.Subscribe([&](int v) { raised.push_back("exp " + std::to_string(v)); });

    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CharacterID::SunGod), 4, false, true);
    // Claiming cards of a character at level -1 also unlocks it: the level goes to 0 and all 4
    // cards are still counted.
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::SunGod), 0);
    EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::SunGod), 4);
    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CurrencyType::Gold), 50, false, true);
    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CurrencyType::Gem), 6, false, true);
    UltilsFuntion::SetRewardCard(card, RewardKey::Of(CurrencyType::Exp), 7, false, true);
    // Each event carries the new total, not the amount added, so 50 gold arrives as gold + 50.
    // Comparing the whole vector also proves one event per claim, in claim order, and none of
    // these three for the character cards.
    EXPECT_EQ(raised, (std::vector<std::string>{"gold " + std::to_string(gold + 50), "gem " + std::to_string(gem + 6),
                                                "exp " + std::to_string(exp + 7)}));
}

TEST_F(RewardCard, PopsInFaceDownOnRealTime) {
    engine::Time::SetTimeScale(0.f);  // a paused or frozen battle does not hold the reveal
    // The second argument is a delay of 0.2 s. The checks fall at 0.15 s (not begun), 0.3 s (0.1 s
    // into the growth) and 0.6 s (finished).
    UltilsFuntion::ShowCard(card, 0.2f);
    EXPECT_EQ(card->localScale(), glm::vec3(0.f));
    EXPECT_TRUE(FaceDown(card));
    game.StepSeconds(0.15);
    EXPECT_EQ(card->localScale(), glm::vec3(0.f));  // still waiting for its turn
    game.StepSeconds(0.15);
    EXPECT_GT(card->localScale().x, 0.f);
    game.StepSeconds(0.3);
    EXPECT_EQ(card->localScale(), glm::vec3(1.f));
    EXPECT_TRUE(FaceDown(card));
}

TEST_F(RewardCard, OpeningDuringThePopInStopsItFirst) {
    UltilsFuntion::ShowCard(card, 0.f);
    game.StepSeconds(0.1);
    // These two bounds make sure the pop-in is really under way; otherwise the jump to scale 1
    // below would prove nothing.
    ASSERT_GT(card->localScale().x, 0.f);
    ASSERT_LT(card->localScale().x, 1.2f);

    bool called = false;
    // Opening sets the scale to 1 at once and then waits 0.4 s. From this call the checks fall at
    // 0.3 s (still waiting), 0.55 s (being squeezed), 0.65 s (turned) and 1.15 s (full width
    // again).
    UltilsFuntion::OpenCard(card, 0.4f, [&] {
        called = true;
        EXPECT_TRUE(FaceDown(card));  // the callback runs at the turn, before the faces swap
    });
    EXPECT_EQ(card->localScale(), glm::vec3(1.f));
    EXPECT_TRUE(FaceDown(card));
    // The pop-in would have reached 1.2 by now; stopped, the card waits at 1.
    game.StepSeconds(0.3);
    EXPECT_EQ(card->localScale(), glm::vec3(1.f));
    // Squeezed edge-on, then the face comes up.
    game.StepSeconds(0.25);
    EXPECT_LT(card->localScale().x, 0.6f);
    game.StepSeconds(0.1);
    // Without this check the expectation inside the callback could be skipped unnoticed.
    EXPECT_TRUE(called);
    EXPECT_TRUE(FaceUp(card));
    game.StepSeconds(0.5);
    EXPECT_EQ(card->localScale(), glm::vec3(1.f));
    // The back is switched off, not just covered by the front.
    EXPECT_FALSE(card->FindTransformRecursive("backFace")->activeSelf());
}

TEST_F(RewardCard, SpritesFollowTheDataPathRule) {
    LogLines log;
    EXPECT_EQ(UltilsFuntion::LoadSpriteFromPath(""), nullptr);
    // A comma splits the path into a sheet and the name of a sprite in it. Without a comma the
    // path is a single sprite, named after its last part, as with Cards/Wukong below.
    auto sheet = UltilsFuntion::LoadSpriteFromPath("UI/shoppack2,gem_pack_3");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->name(), "gem_pack_3");
    EXPECT_EQ(UltilsFuntion::LoadSubSprite("UI/shoppack2", "gold_pack_2")->name(), "gold_pack_2");
    EXPECT_EQ(UltilsFuntion::LoadSpriteFromPath("UI/shoppack2,no_such_sprite"), nullptr);
    ASSERT_NE(UltilsFuntion::LoadSpriteFromPath("Cards/Wukong"), nullptr);
    EXPECT_EQ(UltilsFuntion::LoadSpriteFromPath("Cards/Wukong")->name(), "Wukong");
    // Missing files and paths out of the resource roots give none, with a line naming them.
    EXPECT_EQ(UltilsFuntion::LoadSpriteFromPath("Cards/NoSuchCharacter"), nullptr);
    EXPECT_TRUE(log.Contains("Cards/NoSuchCharacter"));
    EXPECT_EQ(UltilsFuntion::LoadSpriteFromPath("../../etc/passwd"), nullptr);
}

TEST_F(RewardCard, ATouchCountsAsAWorldTapOnlyWhenAloneAndOffTheScreens) {
    engine::ScriptedInput input(game.world());
    // Nothing is down.
    game.Step();
    EXPECT_FALSE(UltilsFuntion::isClickOverUI());
    // One finger on the empty home layers: a tap for the world (the name reads backwards).
    input.Press({300, 300}, 1);
    // Touches are examined after a step, so every press or release is followed by one before the
    // check.
    game.Step();
    EXPECT_TRUE(UltilsFuntion::isClickOverUI());
    // A second finger: not a tap.
    input.Press({900, 300}, 2);
    game.Step();
    EXPECT_FALSE(UltilsFuntion::isClickOverUI());
    // Both fingers must be gone before the next touch, or the last check would be false because of
    // the finger count and not because of the card.
    input.Release({900, 300}, 2);
    input.Release({300, 300}, 1);
    game.Step(2);
    // Over a screen element it is not one either: the card lies under this touch.
    card->SetLocalPosition(glm::vec3(0.f));
    const glm::vec2 centre(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f);
    // A lone finger again, so only the card beneath it can turn the answer to false.
    input.Press(centre, 3);
    game.Step();
    EXPECT_FALSE(UltilsFuntion::isClickOverUI());
}

}  // namespace
}  // namespace result_test
