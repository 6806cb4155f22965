// A started game root on a virtual clock with the sample profile, and what the result-popup tests
// read off the screens: the floating message, a card's faces and texts, card counts.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "QuietLog.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "services/HouseAds.h"
#include "ui/ScreenPreview.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ui/framework/UIAccess.h"

namespace result_test {

using namespace TalvexFramework;

// Log lines of a test, kept to look at; warnings and errors are still printed.
class LogLines {
public:
    LogLines() {
        engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.emplace_back(m);
            if (level != engine::LogLevel::Info) std::fprintf(stderr, "%.*s\n", int(m.size()), m.data());
        });
    }
    ~LogLines() { InstallQuietLog(); }
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class ResultFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
        SeedSampleProfile();
        StaticVariable::currentTutStep = TutorialStep::None;
    }
    void TearDown() override { StaticVariable::currentTutStep = TutorialStep::None; }

    // A campaign battle of `level` under the popups, against that level's opponent.
    void EnterBattle(int level) {
        StaticVariable::currentLevelCampain = level;
        StaticVariable::battleMode = BattleType::Campain;
        if (!ui::Gameplay()) ui::Scenes().LoadSceneHome();
        ui::Gameplay()->teamOpponent = ui::Data().GetTeamLevelCampain(level);
        ui::Scenes().LoadGameplay();
    }

    template <class T>
    T* Show(UIName name) {
        return ui::Popups().Show<T>(name, CanvasType::CanvasPopupGameplay);
    }

    // The floating messages up now, oldest first.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        engine::Node* layer = ui::Popups().trCanvasPopupGeneral;
        for (size_t i = 0; i < layer->childCount(); ++i)
            if (auto* t = layer->GetChild(i)->GetComponent<PopupText>(); t && t->isShown())
                out.push_back(t->txt_content->text());
        return out;
    }

    static bool FaceUp(engine::Node* card) { return card->FindTransformRecursive("frontFace")->activeSelf(); }
    static bool FaceDown(engine::Node* card) {
        return card->FindTransformRecursive("backFace")->activeSelf() && !FaceUp(card);
    }
    static std::string CardText(engine::Node* card) {
        return card->FindTransformRecursive("txt_reward")->GetComponent<engine::Text>()->text();
    }
    // The number after "+" or "x" on a card.
    static int CardAmount(engine::Node* card) { return std::stoi(CardText(card).substr(1)); }

    static int CommonCards() {
        int total = 0;
        for (CharacterID id : DataCharacterMgr::dictRarityCharacter[CharacterRarity::Common])
            total += PrefsMgr::GetCardCharacter(id);
        return total;
    }

    // The advert network of these tests never has a video ready (a test that needs one pays
    // through the popup's reward action itself).
    static GameHarness::Options WithoutVideos(IAdsSdk* sdk) {
        GameHarness::Options o;
        o.adsSdk = sdk;
        return o;
    }
    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    GameHarness game{WithoutVideos(&noVideos)};
};

}  // namespace result_test
