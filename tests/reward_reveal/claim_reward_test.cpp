// The reward reveal: everything is granted when the popup is filled, before any card turns; the
// single view of gold and gem packs offers only the claim; chest and fixed-list cards turn on a tap
// or all at once, and the claim comes after the last; one row below 6 cards, two rows from 6.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuietLog.h"
#include "assets/SpriteMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/ScreenPreview.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupClaimReward.h"

using namespace TalvexFramework;
using Morrowfen::PopupClaimReward;
using Pair = std::pair<RewardKey, int>;

namespace {

// Collects log messages of every level while it lives. The log sink is process-wide and its lambda
// holds this object's address, so the destructor must replace the sink before the lines go away.
class LogLines {
public:
    LogLines() {
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() { InstallQuietLog(); }
    // Matches any part of a line, so a test need not know the full wording around the text it
    // looks for.
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// What the profile holds of every reward kind a card can show.
std::map<std::string, int> Holdings() {
    // The currencies and each character's card count go into one map keyed by name. Two snapshots
    // can then be compared whole, which also catches a change to a reward the test did not name.
    std::map<std::string, int> out{{"Gold", PrefsMgr::Gold()}, {"Gem", PrefsMgr::Gem()}, {"Exp", PrefsMgr::ExpPlayer()}};
    // None is an enum entry but no character, so it has no card count to read.
    for (const auto& e : EnumEntries<CharacterID>())
        if (e.value != CharacterID::None) out[std::string(e.name)] = PrefsMgr::GetCardCharacter(e.value);
    return out;
}

// Each test starts with the popup already shown in a running game and the sample profile loaded.
// The order in SetUp matters: the game must be past its entry delay before the profile is seeded
// and the popup opened.
class ClaimReward : public ::testing::Test {
protected:
    void SetUp() override {
        // The extra tenth of a second carries the game past the delay instead of stopping right on
        // its edge.
        game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
        SeedSampleProfile();
        StaticVariable::currentTutStep = TutorialStep::None;
        popup = ui::Popups().Show<PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // popup without checking it again.
        ASSERT_NE(popup, nullptr);
    }

    static bool Active(engine::Button* b) { return b->node()->activeInHierarchy(); }
    static bool FaceUp(engine::Node* card) { return card->Find("frontFace")->activeSelf(); }
    static std::string CardText(engine::Node* card) {
        return card->FindTransformRecursive("txt_reward")->GetComponent<engine::Text>()->text();
    }
    // Presses the button component directly, so a test does not depend on where the card lies on
    // screen.
    static void Tap(engine::Node* card) { card->GetComponent<engine::Button>()->Press(); }
    static glm::vec2 At(engine::Node* card) { return card->GetComponent<engine::RectTransform>()->anchoredPosition(); }

    GameHarness game;
    PopupClaimReward* popup = nullptr;
};

TEST(ClaimRewardLayout, OneRowBelowSixCardsTwoRowsFromSix) {
    const glm::vec2 size{100, 140}, gap{20, 30};
    // Distance between row centres: card height 140 plus gap 30. Two rows sit half of it above and
    // below the middle, at 85 and -85.
    const float h = 170;
    // Cards in a row are 120 apart, width 100 plus gap 20, and each row is centred on its own.
    // With 7 cards the upper row takes 4 and starts at -(3 * 120) / 2 = -180, while the lower row
    // takes 3 and starts at -120.
    struct Case {
        int count;
        std::vector<glm::vec2> at;
    } cases[] = {
        {1, {{0, 0}}},
        {3, {{-120, 0}, {0, 0}, {120, 0}}},
        {5, {{-240, 0}, {-120, 0}, {0, 0}, {120, 0}, {240, 0}}},
        {6, {{-120, h / 2}, {0, h / 2}, {120, h / 2}, {-120, -h / 2}, {0, -h / 2}, {120, -h / 2}}},
        {7,
         {{-180, h / 2}, {-60, h / 2}, {60, h / 2}, {180, h / 2}, {-120, -h / 2}, {0, -h / 2}, {120, -h / 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const auto at = PopupClaimReward::CardPositions(c.count, size, gap);
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_FLOAT_EQ(at[i].x, c.at[i].x) << i;
            EXPECT_FLOAT_EQ(at[i].y, c.at[i].y) << i;
        }
    }
    // No cards must give an empty list, not a single position in the middle.
    EXPECT_TRUE(PopupClaimReward::CardPositions(0, size, gap).empty());
}

TEST_F(ClaimReward, RegistersItselfAndLaysTheShownCardsOutFromTheTemplate) {
    EXPECT_EQ(ui::Registry().popupClaimReward, popup);
    popup->ShowFixedReward({Pair{RewardKey::Of(CurrencyType::Gold), 1}, Pair{RewardKey::Of(CurrencyType::Gem), 2},
                            Pair{RewardKey::Of(CurrencyType::Exp), 3}, Pair{RewardKey::Of(CharacterID::BigFoot), 4},
                            Pair{RewardKey::Of(CharacterID::Wukong), 5}, Pair{RewardKey::Of(CharacterID::SunGod), 6},
                            Pair{RewardKey::Of(CharacterID::CaveMan1), 7}});
    const auto shown = popup->ShownCards();
    ASSERT_EQ(shown.size(), 7u);
    // Computed from the popup's own card size and spacing, so the check still holds when the
    // template's measures change.
    const auto expected = PopupClaimReward::CardPositions(7, popup->cardSize, popup->spacing);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(At(shown[i]), expected[i]) << i;
        // The first three rewards are currencies and read "+1" to "+3"; the four characters after
        // them read "x4" to "x7". The amounts follow the list order, so a swapped card would show.
        EXPECT_EQ(CardText(shown[i]), (i < 3 ? "+" : "x") + std::to_string(i + 1));
    }
    EXPECT_GT(expected[0].y, 0.f);
    EXPECT_LT(expected[6].y, 0.f);
}

TEST_F(ClaimReward, GoldAndGemPacksAreGrantedAtOnceAndOfferOnlyTheClaim) {
    struct Case {
        const char* pack;
        int goldAdded, gemAdded;
    } cases[] = {{"packGold1", 500, 0}, {"packGem2", 0, 550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        DataPackShop pack = ui::Data().GetDataPack(c.pack);
        // Changes only this local pack, fixing the gold amount at 500 whatever the data says. The
        // gem pack keeps its own amount, which must be 550.
        if (c.goldAdded) pack.rewardGold = c.goldAdded;
        const int gold = PrefsMgr::Gold(), gem = PrefsMgr::Gem();
        popup->SetRewardUI(pack, ui::Sprites().GetSprite(SpriteName::PackGem2));
        EXPECT_EQ(PrefsMgr::Gold(), gold + c.goldAdded);
        EXPECT_EQ(PrefsMgr::Gem(), gem + c.gemAdded);
        // One of the two amounts is zero in each case, so the sum is the one shown: "+500", then
        // "+550".
        EXPECT_EQ(popup->txt_single_reward->text(), "+" + std::to_string(c.goldAdded + c.gemAdded));
        EXPECT_TRUE(popup->trSingleReward->activeSelf());
        EXPECT_FALSE(popup->trMultipleReward->activeSelf());
        EXPECT_TRUE(Active(popup->bt_claim));
        EXPECT_FALSE(Active(popup->bt_tap_open));
        EXPECT_EQ(popup->imgSingleReward->sprite(), ui::Sprites().GetSprite(SpriteName::PackGem2));
        // The pack picture is whatever the caller passed, the same for both packs here, while the
        // currency icon has to follow what the pack grants.
        EXPECT_EQ(popup->iconCurrency->sprite(),
                  ui::Sprites().GetSprite(c.goldAdded ? CurrencyType::Gold : CurrencyType::Gem));
    }
    popup->bt_claim->Press();
    EXPECT_FALSE(popup->isShown());
}

TEST_F(ClaimReward, AChestIsGrantedBeforeAnyCardTurnsAndClaimComesAfterTheLast) {
    const auto before = Holdings();
    popup->SetRewardUI(ui::Data().GetDataPack("packChest3"), nullptr);
    const auto shown = popup->ShownCards();
    // With fewer than two cards there would be no moment between the first turn and the last at
    // which the claim must still be hidden.
    ASSERT_GE(shown.size(), 2u);
    // Every card's reward is in the profile already, and nothing else was.
    std::map<std::string, int> paid;
    for (engine::Node* card : shown) {
        EXPECT_FALSE(FaceUp(card));
        const std::string text = CardText(card);
        // Skips the leading sign, so "+250" gives 250 and "x3" gives 3.
        const int amount = std::stoi(text.substr(1));
        // Several cards may show the same kind of reward, so amounts are summed into two totals by
        // their sign rather than matched card by card.
        paid[text[0] == '+' ? "currency" : "cards"] += amount;
    }
    const auto after = Holdings();
    int currency = 0, cards = 0;
    // Adds up the growth of every holding under the same two totals. The lookup in the first
    // snapshot cannot fail, because both snapshots are built from the same set of names.
    for (const auto& [k, v] : after) (k == "Gold" || k == "Gem" || k == "Exp" ? currency : cards) += v - before.at(k);
    EXPECT_EQ(currency, paid["currency"]);
    EXPECT_EQ(cards, paid["cards"]);
    EXPECT_TRUE(Active(popup->bt_tap_open));
    EXPECT_FALSE(Active(popup->bt_claim));

    game.StepSeconds(1.0);  // popped in
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(Active(popup->bt_claim)) << "claim offered before card " << i << " turned";
        Tap(shown[i]);
        // A card counts as open from the tap itself, while its front shows only once the turn has
        // played; hence the wait before the face is checked.
        EXPECT_TRUE(popup->IsOpen(shown[i]));
        game.StepSeconds(0.7);
        EXPECT_TRUE(FaceUp(shown[i]));
    }
    EXPECT_TRUE(Active(popup->bt_claim));
    EXPECT_FALSE(Active(popup->bt_tap_open));
    // Tapping an open card again does nothing: no new turn starts, nothing more is paid.
    Tap(shown[0]);
    game.Step();
    EXPECT_TRUE(FaceUp(shown[0]));
    // The scale is read one step after the tap, when a turn started again would show as a card no
    // longer at its full size.
    EXPECT_EQ(shown[0]->localScale(), glm::vec3(1.f));
    EXPECT_EQ(Holdings(), after);
}

TEST_F(ClaimReward, OpenAllTurnsTheCardsAFifthOfASecondApartAndOffersTheClaimAtOnce) {
    std::vector<Pair> five;
    // Amounts run from 1 to 5; the test is about timing, so the kind of reward does not matter.
    for (int i = 1; i <= 5; ++i) five.push_back(Pair{RewardKey::Of(CurrencyType::Gold), i});
    popup->ShowFixedReward(five);
    game.StepSeconds(1.0);
    const auto shown = popup->ShownCards();
    ASSERT_EQ(shown.size(), 5u);
    popup->bt_tap_open->Press();
    // Checked before any step: the claim does not wait for the cards to finish turning.
    EXPECT_TRUE(Active(popup->bt_claim));
    EXPECT_FALSE(Active(popup->bt_tap_open));
    // -1 marks a card not yet seen face up, so only the first sighting is recorded.
    std::vector<double> turned(5, -1);
    const double start = engine::Time::unscaledTimeAsDouble();
    // Looks at the cards as the game steps and stops once the fifth has turned. Times are taken
    // from the unscaled clock, relative to the press.
    game.StepUntil([&] {
        for (size_t i = 0; i < 5; ++i)
            if (turned[i] < 0 && FaceUp(shown[i])) turned[i] = engine::Time::unscaledTimeAsDouble() - start;
        return turned[4] >= 0;
    }, 600);
    // Only the gaps between neighbours are compared, so the length of a turn does not matter. The
    // 0.02 allows for a turn being noticed only when a step ends.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(turned[i] - turned[i - 1], 0.2, 0.02) << i;
}

TEST_F(ClaimReward, ALongFixedListIsGrantedAndShownInFullOnCardsThatTurnWhenTapped) {
    std::vector<Pair> list;
    const CharacterID ids[] = {CharacterID::BigFoot, CharacterID::Wukong, CharacterID::SunGod, CharacterID::CaveMan1,
                               CharacterID::CaveMan2, CharacterID::FireDragon, CharacterID::PixieDragon,
                               CharacterID::MarshalPig, CharacterID::ThunderDragon, CharacterID::PoisonDragon};
    const auto before = Holdings();
    for (CharacterID id : ids) list.push_back(Pair{RewardKey::Of(id), 3});
    popup->ShowFixedReward(list);
    // Runs before any tap, so each character's 3 cards must have been added when the list was
    // shown.
    for (CharacterID id : ids) EXPECT_EQ(PrefsMgr::GetCardCharacter(id), before.at(std::string(EnumName(id))) + 3);
    const auto shown = popup->ShownCards();
    ASSERT_EQ(shown.size(), 10u);
    game.StepSeconds(1.5);
    // All ten are tapped with no step in between, so turns must be able to overlap. The claim is
    // due right after the last tap, before any face is checked.
    for (engine::Node* card : shown) Tap(card);
    EXPECT_TRUE(Active(popup->bt_claim));
    game.StepSeconds(1.0);
    for (engine::Node* card : shown) EXPECT_TRUE(FaceUp(card));
    // A shorter list later hides the cards it does not need.
    popup->ShowFixedReward({Pair{RewardKey::Of(CurrencyType::Gem), 1}});
    EXPECT_EQ(popup->ShownCards().size(), 1u);
    // The earlier list left its cards open and face up. Showing a new list has to reset them, or
    // the gem would appear already revealed.
    EXPECT_FALSE(popup->IsOpen(popup->ShownCards()[0]));
    EXPECT_FALSE(FaceUp(popup->ShownCards()[0]));
}

TEST_F(ClaimReward, APackWithoutAListShowsNoCardsLogsAndOffersTheClaim) {
    // Must exist before the pack is shown, since it catches only what is logged during its
    // lifetime.
    LogLines log;
    const auto before = Holdings();
    popup->SetRewardUI(ui::Data().GetDataPack("packSpecial1"), nullptr);
    EXPECT_TRUE(log.Contains("pack packSpecial1 names no reward list"));
    EXPECT_TRUE(popup->ShownCards().empty());
    EXPECT_EQ(Holdings(), before);
    // With no card to turn, no last turn would ever bring up the claim, so it has to be there from
    // the start.
    EXPECT_TRUE(Active(popup->bt_claim));
}

TEST_F(ClaimReward, QuittingBeforeTheClaimKeepsEverything) {
    const auto before = Holdings();
    popup->SetRewardUI(ui::Data().GetDataPack("packChest1"), nullptr);
    const auto granted = Holdings();
    // Without this check the final comparison would also pass for a chest that granted nothing.
    EXPECT_NE(granted, before);
    game.Step();  // the frame ends: its writes are committed
    // Nothing pending after the frame means the grant no longer depends on the popup or on a clean
    // quit.
    EXPECT_FALSE(game.store().HasPendingWrites());
    ui::Popups().HidePopUp(UIName::PopupClaimReward);  // closed some other way than the claim
    // Equal holdings show both that closing takes nothing back and that it does not pay a second
    // time.
    EXPECT_EQ(Holdings(), granted);
}

}  // namespace
