// The advert placements of the team screen and the result popups, played headless with scripted
// touches and the house adverts: the victory bonus and the change of opponent are watched to their
// end and pay, the overlay takes the touches meant for the screen beneath it, leaving the victory
// popup shows an interstitial, and with the rewarded switch off every placement says its video is
// not available.
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "battle/GamePlayMgr.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "data/GameDataMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "services/AdsMgr.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseAds.h"
#include "services/RemoteConfigMgr.h"
#include "ui/ScreenPreview.h"
#include "ui/battle/PopupFailed.h"
#include "ui/battle/PopupVictory.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ui/framework/UIAccess.h"

using namespace TalvexFramework;

namespace {

constexpr auto kAdmob = AdsNetwork::Admob;
constexpr auto kGeneral = AdditionAdsType::General;

class PlacementsTest : public ::testing::Test {
protected:
    PlacementsTest() { engine::RenderDevice::SetCurrent(&device); }
    ~PlacementsTest() override {
        script.reset();  // it belongs to the game's world
        game.reset();
        engine::RenderDevice::SetCurrent(nullptr);
        StaticVariable::currentTutStep = TutorialStep::None;
    }

    // The game past its loading phase, on the sample profile, outside the tutorial.
    void Start(bool online = true) {
        GameHarness::Options o;
        o.adsSdk = &house;
        o.online = online;
        game = std::make_unique<GameHarness>(o);
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        SeedSampleProfile();
        StaticVariable::currentTutStep = TutorialStep::None;
        script = std::make_unique<engine::ScriptedInput>(game->world());
    }
    template <class T>
    static T* FindScreen() {
        engine::Node* layer = ui::Popups().trCanvasPopupGameplay;
        for (size_t i = layer->childCount(); i-- > 0;)
            if (auto* s = layer->GetChild(i)->GetComponent<T>(); s && layer->GetChild(i)->activeSelf()) return s;
        return nullptr;
    }
    // The victory popup with its cards turned by a tap and its footer up.
    Morrowfen::PopupVictory* ShowVictoryOpened() {
        if (!PreviewScreen(UIName::PopupVictory)) return nullptr;
        auto* victory = FindScreen<Morrowfen::PopupVictory>();
        if (!victory) return nullptr;
        Tap(victory->btTapOpen->node());
        if (!game->StepUntil([&] { return victory->footerButton->activeInHierarchy(); }, 60 * 10)) return nullptr;
        game->StepSeconds(0.5);  // the footer pops in
        return victory;
    }
    // A finger on the middle of an element, down one frame and up the next.
    void Tap(engine::Node* element) {
        glm::vec3 c[4];
        element->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        script->Tap(glm::vec2((c[0] + c[2]) * 0.5f));
        game->Step(3);
    }
    bool VideoReady() const {
        return game->root().adsMgr->CheckAdsLoaded(kAdmob, AdsType::RewardVideo, kGeneral);
    }
    static engine::Node* Overlay() { return engine::World::Current().FindRoot("HouseAdOverlay"); }
    static int CommonCards() {
        int total = 0;
        for (CharacterID id : DataCharacterMgr::dictRarityCharacter[CharacterRarity::Common])
            total += PrefsMgr::GetCardCharacter(id);
        return total;
    }
    // Gold, gems and every card owned, as one number that any reward raises.
    static long long Wealth() {
        long long total = PrefsMgr::Gold() + PrefsMgr::Gem();
        for (const auto& e : EnumEntries<CharacterID>())
            if (e.value != CharacterID::None) total += PrefsMgr::GetCardCharacter(e.value);
        return total;
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        engine::Node* layer = ui::Popups().trCanvasPopupGeneral;
        for (size_t i = 0; i < layer->childCount(); ++i)
            if (auto* t = layer->GetChild(i)->GetComponent<PopupText>(); t && t->isShown())
                out.push_back(t->txt_content->text());
        return out;
    }

    engine::NullRenderDevice device{1920, 1080};
    // Every load fills, after the provider's usual wait: the run is the same every time.
    HouseAds house{HouseAdsSettings{.fillRate = 1.f, .errorRate = 0.f, .latency = 1.5f}};
    std::unique_ptr<GameHarness> game;
    std::unique_ptr<engine::ScriptedInput> script;
};

TEST_F(PlacementsTest, TheVictoryBonusVideoIsWatchedToItsEndAndPaysItsCards) {
    Start();
    auto* victory = ShowVictoryOpened();
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(game->StepUntil([&] { return VideoReady(); }, 60 * 5));
    const int commons = CommonCards();  // the victory's own rewards are paid by now

    Tap(victory->trCardBonus->node());
    ASSERT_NE(Overlay(), nullptr) << "the bonus card starts a video";
    EXPECT_TRUE(Messages().empty());

    // While it plays, the popup beneath takes no touch.
    Tap(victory->bt_home->node());
    EXPECT_TRUE(victory->node()->activeSelf());

    game->StepSeconds(HouseAdOverlay::kRewardSeconds - 0.3);
    EXPECT_EQ(CommonCards(), commons);
    game->StepSeconds(0.4);
    const int bonus = CommonCards() - commons;
    EXPECT_GE(bonus, 3);
    EXPECT_LE(bonus, 5);
    game->StepSeconds(HouseAdOverlay::kEarnedLinger + HouseAdOverlay::kCloseSeconds + 0.2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(CommonCards(), commons + bonus);  // paid once
    EXPECT_TRUE(victory->trCardBonus->node()->FindTransformRecursive("frontFace")->activeSelf());

    // With the video gone the popup answers again, and leaving it shows an interstitial.
    ASSERT_TRUE(game->root().adsMgr->CheckAdsLoaded(kAdmob, AdsType::Interstitial, kGeneral));
    Tap(victory->bt_home->node());
    EXPECT_FALSE(victory->node()->activeSelf());
    engine::Node* interstitial = Overlay();
    ASSERT_NE(interstitial, nullptr);
    game->StepSeconds(HouseAdOverlay::kCloseDelay + 0.3);
    Tap(interstitial->FindTransformRecursive("bt_close"));
    game->StepSeconds(HouseAdOverlay::kCloseSeconds + 0.1);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(PlacementsTest, AVideoClosedEarlyPaysNothingAndTheBonusStaysOnOffer) {
    Start();
    auto* victory = ShowVictoryOpened();
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(game->StepUntil([&] { return VideoReady(); }, 60 * 5));
    const int commons = CommonCards();
    Tap(victory->trCardBonus->node());
    ASSERT_NE(Overlay(), nullptr);
    game->StepSeconds(2);
    Tap(Overlay()->FindTransformRecursive("bt_close"));
    game->StepSeconds(HouseAdOverlay::kRewardSeconds + 1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(CommonCards(), commons);
    EXPECT_TRUE(victory->trCardBonus->interactable());
}

TEST_F(PlacementsTest, TheChangeOpponentVideoOnTheTeamScreenBringsANewCachedTeam) {
    Start();
    auto* screen = Morrowfen::UIEnterBattle::ShowForCampainLevel(12);
    ASSERT_NE(screen, nullptr);
    game->Step();
    ASSERT_TRUE(game->StepUntil([&] { return VideoReady(); }, 60 * 5));
    const std::string cached = PrefsMgr::TeamCacheLevelCampain(12);
    const DataTeamSave shown = game->root().gameplayMgr->teamOpponent;

    Tap(screen->bt_exchangeopponent->node());
    ASSERT_NE(Overlay(), nullptr) << "the button starts a video";
    game->StepSeconds(HouseAdOverlay::kRewardSeconds - 0.3);
    EXPECT_EQ(PrefsMgr::TeamCacheLevelCampain(12), cached);  // nothing before the end
    game->StepSeconds(HouseAdOverlay::kEarnedLinger + HouseAdOverlay::kCloseSeconds + 0.6);
    EXPECT_EQ(Overlay(), nullptr);
    const std::string fresh = PrefsMgr::TeamCacheLevelCampain(12);
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(fresh, cached);
    EXPECT_NE(game->root().gameplayMgr->teamOpponent, shown);  // and the screen shows it
    EXPECT_EQ(game->root().gameplayMgr->teamOpponent, ui::Data().GetTeamLevelCampain(12));
}

TEST_F(PlacementsTest, TheDefeatConsolationVideoPaysItsRewardsOnce) {
    Start();
    ASSERT_TRUE(PreviewScreen(UIName::PopupFailed));
    auto* failed = FindScreen<Morrowfen::PopupFailed>();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(game->StepUntil([&] { return VideoReady(); }, 60 * 5));
    const long long before = Wealth();
    Tap(failed->bt_free_reward->node());
    ASSERT_NE(Overlay(), nullptr);
    game->StepSeconds(HouseAdOverlay::kRewardSeconds + HouseAdOverlay::kEarnedLinger + HouseAdOverlay::kCloseSeconds + 0.3);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_GT(Wealth(), before);
    EXPECT_FALSE(failed->bt_free_reward->node()->activeSelf());  // offered once per defeat
    const long long paid = Wealth();
    game->StepSeconds(2);
    EXPECT_EQ(Wealth(), paid);
}

TEST_F(PlacementsTest, WithTheRewardedSwitchOffEveryPlacementSaysTheVideoIsNotAvailable) {
    Start(/*online=*/false);
    game->root().remoteConfigMgr->Android_config.admob_show_reward = 0;
    game->network().SetReachable(true);  // the adverts start now, under the switch
    game->StepSeconds(5);
    EXPECT_FALSE(VideoReady());

    auto* victory = ShowVictoryOpened();
    ASSERT_NE(victory, nullptr);
    const int commons = CommonCards();
    Tap(victory->trCardBonus->node());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(CommonCards(), commons);
    ui::Popups().HidePopUp(UIName::PopupVictory);
    game->StepSeconds(3.1);

    ASSERT_TRUE(PreviewScreen(UIName::PopupFailed));
    auto* failed = FindScreen<Morrowfen::PopupFailed>();
    ASSERT_NE(failed, nullptr);
    const int gold = PrefsMgr::Gold();
    Tap(failed->bt_free_reward->node());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available"});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(PrefsMgr::Gold(), gold);
    ui::Scenes().LoadSceneHome();
    game->StepSeconds(3.1);

    auto* team = Morrowfen::UIEnterBattle::ShowForCampainLevel(12);
    ASSERT_NE(team, nullptr);
    game->Step();
    const std::string cached = PrefsMgr::TeamCacheLevelCampain(12);
    Tap(team->bt_exchangeopponent->node());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(PrefsMgr::TeamCacheLevelCampain(12), cached);
}

}  // namespace
