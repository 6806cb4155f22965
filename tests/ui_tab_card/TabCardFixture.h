// The cards tab on a whole root on a virtual clock, past its loading phase, over a profile the test
// writes (cards, levels, teams). The home screen above the tab is hidden so the tab receives the
// pointer; a stand-in for the character detail counts its showings. Helpers drive the tab with
// scripted touches and read where its widgets are.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/input/ScriptedInput.h"
#include "ReturningPlayer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PrefsMgr.h"
#include "services/HouseAds.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/PopupMgr.h"
#include "ui/home/UITabCard.h"

namespace tabcard_test {

using namespace TalvexFramework;

inline int g_detailShows = 0;

// Stands in for the character detail: only counts how often it was shown.
class DetailProbe : public BaseUI {
public:
    ENGINE_COMPONENT(DetailProbe)

protected:
    void OnShown() override { ++g_detailShows; }
};

class TabCardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<DetailProbe>("DetailProbe");
        auto roots = engine::Resources::Roots();
        roots.insert(roots.begin(), std::filesystem::path(TEST_FIXTURES_DIR));
        engine::Resources::SetRoots(roots);
        StartGame(1920, 1080);
    }
    void TearDown() override {
        script.reset();
        game.reset();
        engine::Resources::ResetRoots();
    }

    // A fresh root on a screen of that size: a returning player with no cards and empty teams.
    void StartGame(int width, int height) {
        script.reset();
        game.reset();
        g_detailShows = 0;
        GameHarness::Options o;
        o.screenWidth = width;
        o.screenHeight = height;
        o.adsSdk = &noVideos;
        game = test_support::StartReturningPlayer(o);
        script = std::make_unique<engine::ScriptedInput>(game->world());
    }

    GameMgr& root() { return game->root(); }
    PopupMgr& popups() { return *root().popupMgr; }
    const DataCharacterMgr& chars() { return *root().gameDataMgr->dataCharacterMgr; }

    static void Own(CharacterID id, int cards, int level = 0) {
        PrefsMgr::SetCardCharacter(id, cards);
        PrefsMgr::SetLevelCharacter(id, level);
    }
    // Slots from 0; the rest of the six stay empty.
    static void SetTeam(int team, std::initializer_list<CharacterID> ids) { test_support::SetTeamSlots(team, ids); }
    static std::array<CharacterID, 6> Team(int team) {
        std::array<CharacterID, 6> out{};
        for (int s = 0; s < 6; ++s) out[s] = PrefsMgr::GetCharacterOfTeam(team, s);
        return out;
    }
    static std::array<CharacterID, 6> Slots(std::initializer_list<CharacterID> ids) {
        std::array<CharacterID, 6> out{};
        out.fill(CharacterID::None);
        int i = 0;
        for (CharacterID id : ids) out[i++] = id;
        return out;
    }

    // The tab shown as the home screen's cards tab shows it, settled for a few frames.
    UITabCard* Open() {
        popups().HidePopUp(UIName::UIHome);
        UITabCard* tab = popups().Show<UITabCard>(UIName::UITabCard, CanvasType::CanvasMainHome);
        EXPECT_NE(tab, nullptr) << popups().lastError();
        game->Step(3);
        return tab;
    }

    static bool Shown(const engine::Node* n) { return n->activeInHierarchy(); }
    // Where a box's centre is on the screen (pixels, y up).
    static glm::vec2 Centre(const engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }
    engine::Node* CardOf(UITabCard* tab, CharacterID id) { return tab->dictCardsUI.at(id).root(); }
    static engine::Node* SlotWidget(UITabCard* tab, int slot) { return tab->trCardsTeam[slot]; }
    static engine::Node* Placeholder(UITabCard* tab, int slot) { return tab->trContainEmptySlot->GetChild(slot); }
    // Where to drop on a slot: its card when it shows one, else its placeholder.
    static glm::vec2 SlotPoint(UITabCard* tab, int slot) {
        return Centre(Shown(SlotWidget(tab, slot)) ? SlotWidget(tab, slot) : Placeholder(tab, slot));
    }

    // A finger pressed at `from`, moved there in `steps` frames and lifted; played to the end.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) {
        script->Drag(from, to, steps);
        game->Step(steps + 4);
    }

    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    std::unique_ptr<GameHarness> game;
    std::unique_ptr<engine::ScriptedInput> script;
};

}  // namespace tabcard_test
