// A whole root on a virtual clock past its loading phase, on the home screen, over a small player-level
// table (rows needing 100, 200 and 300 experience, with tower health 500, 650 and 800). The shop
// and cards tabs are stand-ins that only exist, and the tutorial overlay is a probe that records
// where it was pointed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumTraits.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "audio/AudioMgr.h"
#include "core/HomeMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/DataText.h"
#include "engine/anim/Animator.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "services/HouseAds.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UIHome.h"

namespace home_test {

using namespace TalvexFramework;

// A tab screen that only exists (the shop and the card collection are built elsewhere).
class TabScreenStandIn : public BaseUI {
public:
    ENGINE_COMPONENT(TabScreenStandIn)
};

// The tutorial overlay, reduced to where it was last pointed.
class TutorialProbe : public BaseUI, public Morrowfen::ITutorialFocus {
public:
    ENGINE_COMPONENT(TutorialProbe)
    static inline std::vector<engine::Node*> pointedAt;
    void ShowTut(engine::Node* focus, engine::Node*) override { pointedAt.push_back(focus); }
};

inline constexpr const char* kLevelTable = "xpNeeded,useHealth\n100,500\n200,650\n300,800\n";

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<TabScreenStandIn>("TabScreenStandIn");
        engine::ComponentRegistry::Register<TutorialProbe>("TutorialProbe");
        TutorialProbe::pointedAt.clear();
        auto roots = engine::Resources::Roots();
        roots.insert(roots.begin(), std::filesystem::path(TEST_FIXTURES_DIR));
        engine::Resources::SetRoots(roots);
        GameHarness::Options o;
        o.start = false;
        o.adsSdk = &noVideos;
        o.dataSource = [](const std::string& name) {
            return name == "userProgression" ? std::string(kLevelTable) : LoadDataText(name);
        };
        game = std::make_unique<GameHarness>(o);
        // A returning player past the tutorial.
        PrefsMgr::SetIsFirstPlay(false);
        PrefsMgr::SetIsRunTutorial(false);
        BeforeStart();
        game->Start();
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        // A returning player is greeted by the pack offer, which lies over the screens under test.
        game->root().popupMgr->HidePopUp(UIName::PopupPackOffer);
    }
    void TearDown() override {
        game.reset();
        StaticVariable::currentTutStep = TutorialStep::None;
        engine::Resources::ResetRoots();
    }
    // Profile writes a test wants in place before the game starts.
    virtual void BeforeStart() {}

    GameMgr& root() { return game->root(); }
    PopupMgr& popups() { return *root().popupMgr; }
    UIHome& home() { return *root().uiMgr->uiHome; }
    engine::Node* map() { return root().campainMap; }
    // The home state entered again, as a return from a battle does.
    void ReturnHome() {
        popups().HidePopUp(UIName::UIHome);
        root().sceneMgr->LoadSceneHome();
        game->Step();
    }

    engine::Animator* Tab(int i) { return home().TabButton(i)->GetComponent<engine::Animator>(); }
    // The state each tab button plays now ("Show" or "Hide").
    std::vector<std::string> TabStates() {
        std::vector<std::string> out;
        for (int i = 0; i < home().tabCount(); ++i) out.push_back(Tab(i)->currentStateName(0));
        return out;
    }
    static std::vector<std::string> Selected(int tab) {
        std::vector<std::string> out(UIHome::kTabCount, "Hide");
        out[tab] = "Show";
        return out;
    }
    void Click(int tab) {
        home().TabButton(tab)->GetComponent<engine::Button>()->Press();
        game->Step();
    }
    // The tab screens up at the moment, by name.
    std::vector<UIName> TabScreensShown() {
        std::vector<UIName> out;
        for (UIName n : {UIName::UIShop, UIName::UITabCard, UIName::UIArena, UIName::UISetting})
            if (popups().CheckPopupActive(n)) out.push_back(n);
        return out;
    }
    // Instances of a screen that are showing in a layer (the tab layer unless told).
    template <class T>
    int Instances(engine::Node* layer = nullptr) {
        int n = 0;
        if (!layer) layer = popups().trCanvasHome;
        for (size_t i = 0; i < layer->childCount(); ++i)
            if (layer->GetChild(i)->GetComponent<T>() && layer->GetChild(i)->activeInHierarchy()) ++n;
        return n;
    }
    static glm::vec2 Centre(const engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }

    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    std::unique_ptr<GameHarness> game;
};

}  // namespace home_test
