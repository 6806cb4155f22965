// A whole root on a virtual clock past its loading phase, over a profile the test writes (cards,
// levels, teams), with stand-ins for the character detail popup (it counts its showings) and the
// pack offer. Helpers open the team screen as the map's level click does and read the floating
// messages on screen.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "services/HouseAds.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ReturningPlayer.h"

namespace team_test {

using namespace TalvexFramework;
using Morrowfen::UIEnterBattle;

inline int g_detailShows = 0;

// Stands in for the character detail popup: only counts how often it was shown.
class DetailProbe : public BaseUI {
public:
    ENGINE_COMPONENT(DetailProbe)

protected:
    void OnShown() override { ++g_detailShows; }
};

// Stands in for the pack offer a returning player gets on start-up.
class StandInScreen : public BaseUI {
public:
    ENGINE_COMPONENT(StandInScreen)
};

class TeamFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<DetailProbe>("DetailProbe");
        engine::ComponentRegistry::Register<StandInScreen>("StandInScreen");
        auto roots = engine::Resources::Roots();
        roots.insert(roots.begin(), std::filesystem::path(TEST_FIXTURES_DIR));
        engine::Resources::SetRoots(roots);
        StartGame(1920, 1080);
    }
    // A fresh root on a screen of that size.
    void StartGame(int width, int height) {
        game.reset();
        g_detailShows = 0;
        GameHarness::Options o;
        o.screenWidth = width;
        o.screenHeight = height;
        o.adsSdk = &noVideos;
        // A returning player with no cards and empty teams: each test writes what it needs.
        game = test_support::StartReturningPlayer(o);
    }
    void TearDown() override {
        game.reset();
        engine::Resources::ResetRoots();
    }

    GameMgr& root() { return game->root(); }
    PopupMgr& popups() { return *root().popupMgr; }
    GameDataMgr& data() { return *root().gameDataMgr; }
    const DataCharacterMgr& chars() { return *data().dataCharacterMgr; }

    static void Own(CharacterID id, int cards, int level) {
        PrefsMgr::SetCardCharacter(id, cards);
        PrefsMgr::SetLevelCharacter(id, level);
    }
    // Slots from 0; the rest of the six stay empty.
    static void SetTeam(int team, std::initializer_list<CharacterID> ids) { test_support::SetTeamSlots(team, ids); }
    int Levels(CharacterID id) { return chars().GetMaxUpgradeCharacter(chars().GetDetailDataCharacter(id).Rarity); }
    int CardsNeeded(CharacterID id, int level) { return chars().GetBaseDataCharacter(id, level).copiesUpgrade; }

    UIEnterBattle* Open(int level) {
        UIEnterBattle* screen = UIEnterBattle::ShowForCampainLevel(level);
        EXPECT_NE(screen, nullptr) << popups().lastError();
        game->Step();
        return screen;
    }

    // The floating messages up at the moment, oldest first.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        engine::Node* layer = popups().trCanvasPopupGeneral;
        for (size_t i = 0; i < layer->childCount(); ++i) {
            engine::Node* n = layer->GetChild(i);
            if (auto* m = n->GetComponent<PopupText>(); m && n->activeInHierarchy()) out.push_back(m->txt_content->text());
        }
        return out;
    }

    static bool Shown(const engine::Node* n) { return n->activeInHierarchy(); }
    // Where a box's centre is on the screen (pixels, y up), for taps.
    static glm::vec2 Centre(const engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }
    static engine::Button* ButtonOf(UIEnterBattle* s, const char* name) {
        return s->node()->FindTransformRecursive(name)->GetComponent<engine::Button>();
    }

    // The advert network of these tests never has a video ready (a test that needs one pays
    // through the screen's reward action itself).
    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    std::unique_ptr<GameHarness> game;
};

}  // namespace team_test
