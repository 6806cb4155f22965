// A whole root on a virtual clock past its loading phase, with the shipped tables except two: the
// Common level table is a ten-row one with round numbers, and the Cave Brute (CaveMan1) has the
// multipliers, speeds and unlock level the cases below need (health x 1.5, attack x 0.5, attack
// speed 1.0, movement speed 4.0, unlocked at campaign level 15). A null render device draws every
// frame, so what the model's texture receives can be looked at.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/HomeMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/DataText.h"
#include "data/GameDataMgr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ui/home/PopupDetailCharacter.h"

namespace detail_test {

using namespace TalvexFramework;
using Morrowfen::PopupDetailCharacter;

// baseDamage, baseHealth, copiesUpgrade, star, priceUpgrade, xp. Row 2 makes the products 150.5
// (attack) and 151.5 (health); rows 3 - 2 differ by 10 in both.
inline const char* kCommonTable =
    "baseDamage,baseHealth,copiesUpgrade,star,priceUpgrade,xp\n"
    "10,100,2,1,50,5\n"
    "20,100,4,1,100,10\n"
    "301,101,6,2,200,15\n"
    "311,111,8,2,300,20\n"
    "321,121,10,3,400,25\n"
    "331,131,12,3,500,30\n"
    "341,141,14,4,600,35\n"
    "351,151,16,4,700,40\n"
    "361,161,18,5,800,45\n"
    "371,171,20,5,900,50\n";
inline const char* kCaveBrute =
    "CaveMan1,Cave Brute,Cards/CaveMan1,Characters/CaveMan1,Idle,Attack,CaveMan,Fighter,Common,Medium,false,false,"
    "0.5,1.5,1.0,4.0,1.2,3,4,10,Complete campaign level 15,\"(HeadToss:1),(BonusDamageForest:4),(AttackUp1:7)\","
    "false,0,15";

inline DataTextSource FixtureTables() {
    return [](const std::string& name) -> std::string {
        if (name == "common") return kCommonTable;
        std::string text = LoadDataText(name);
        if (name == "dataCharacter") {
            const size_t at = text.find("\nCaveMan1,");
            const size_t end = text.find('\n', at + 1);
            text.replace(at + 1, end - at - 1, kCaveBrute);
        }
        return text;
    };
}

// Cards received that leave `spare` free at `level` (the cards used by the levels below counted in).
inline int CardsFor(int level, int spare) {
    static const int copies[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    int used = 0;
    for (int i = 0; i < level; ++i) used += copies[i];
    return used + spare;
}

class DetailFixture : public ::testing::Test {
protected:
    static constexpr CharacterID kBrute = CharacterID::CaveMan1;
    static constexpr int kLevels = 10;

    void SetUp() override { StartGame(1920, 1080); }
    void StartGame(int width, int height) {
        game.reset();
        GameHarness::Options o;
        o.start = false;
        o.screenWidth = width;
        o.screenHeight = height;
        o.dataSource = FixtureTables();
        game = std::make_unique<GameHarness>(o);
        engine::RenderDevice::SetCurrent(&device);
        PrefsMgr::SetIsFirstPlay(false);
        PrefsMgr::SetIsRunTutorial(false);
        game->Start();
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        ASSERT_NE(root().homeMgr.Get(), nullptr);
    }
    void TearDown() override {
        game.reset();
        engine::RenderDevice::SetCurrent(nullptr);
    }

    GameMgr& root() { return game->root(); }
    PopupMgr& popups() { return *root().popupMgr; }
    const DataCharacterMgr& chars() { return *root().gameDataMgr->dataCharacterMgr; }
    HomeMgr& home() { return *root().homeMgr.Get(); }

    static void Own(CharacterID id, int level, int spare) {
        PrefsMgr::SetCardCharacter(id, CardsFor(level, spare));
        PrefsMgr::SetLevelCharacter(id, level);
    }

    // The popup shown with a card, as the collection and the team screen open it.
    PopupDetailCharacter* Open(CharacterID id, int level = -1) {
        auto* d = popups().Show<PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome);
        EXPECT_NE(d, nullptr) << popups().lastError();
        if (!d) return nullptr;
        d->LoadUICharacter(id, level);
        game->Step();
        return d;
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
    template <class W>
    static bool Shown(const W* w) {
        return w->node()->activeInHierarchy();
    }
    static glm::vec2 Centre(const engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }

    engine::NullRenderDevice device{1920, 1080};
    std::unique_ptr<GameHarness> game;
};

}  // namespace detail_test
