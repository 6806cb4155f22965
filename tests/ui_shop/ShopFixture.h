// A started game root on a virtual clock over the sample profile, with shop data a test can read
// exactly: a common chest of 50 gems whose rows are (common cards 1.0, 2-4), (gold 1.0, 100-200)
// and (epic cards 0.1), and a rare chest with more certain rows than the confirmation has places.
// No advert network has a video ready unless a test asks for one.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuietLog.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/StaticVariable.h"
#include "data/DataText.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/HouseAds.h"
#include "ui/ScreenPreview.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ui/framework/UIAccess.h"
#include "ui/shop/UIShop.h"

namespace shop_test {

using namespace TalvexFramework;

inline const char* kCommonChestRows = R"([
  {"IncludeChance": 1.0, "ItemList": "common_game_item_list", "MinAmount": 2, "MaxAmount": 4, "MinDistinct": 1, "MaxDistinct": 2},
  {"IncludeChance": 1.0, "ItemList": "gold", "MinAmount": 100, "MaxAmount": 200, "MinDistinct": 1, "MaxDistinct": 1},
  {"IncludeChance": 0.1, "ItemList": "epic_game_item_list", "MinAmount": 1, "MaxAmount": 1, "MinDistinct": 1, "MaxDistinct": 1}
])";
// Five certain rows (and an uncertain one between them) for four places.
inline const char* kRareChestRows = R"([
  {"IncludeChance": 1.0, "ItemList": "gem", "MinAmount": 5, "MaxAmount": 9, "MinDistinct": 1, "MaxDistinct": 1},
  {"IncludeChance": 0.5, "ItemList": "rare_game_item_list", "MinAmount": 1, "MaxAmount": 2, "MinDistinct": 1, "MaxDistinct": 1},
  {"IncludeChance": 1.0, "ItemList": "exp", "MinAmount": 10, "MaxAmount": 20, "MinDistinct": 1, "MaxDistinct": 1},
  {"IncludeChance": 1.0, "ItemList": "common_game_item_list", "MinAmount": 3, "MaxAmount": 5, "MinDistinct": 1, "MaxDistinct": 2},
  {"IncludeChance": 1.0, "ItemList": "epic_game_item_list", "MinAmount": 1, "MaxAmount": 2, "MinDistinct": 1, "MaxDistinct": 1},
  {"IncludeChance": 1.0, "ItemList": "legendary_game_item_list", "MinAmount": 1, "MaxAmount": 1, "MinDistinct": 1, "MaxDistinct": 1}
])";
inline constexpr int kCommonChestPrice = 50;

// The shipped tables with the two chests above and the common chest's price set to 50 gems.
inline DataTextSource ShopData() {
    return [](const std::string& name) {
        std::string text = LoadDataText(name);
        if (name == "dataChest") {
            nlohmann::json chests = nlohmann::json::parse(text);
            chests["common_chest"] = nlohmann::json::parse(kCommonChestRows);
            chests["rare_chest"] = nlohmann::json::parse(kRareChestRows);
            text = chests.dump();
        } else if (name == "dataShop") {
            const std::string from = "packChest1,PackChest,Common Chest,30,";
            text.replace(text.find(from), from.size(), "packChest1,PackChest,Common Chest,50,");
        }
        return text;
    };
}

// A run of the game over the shop data; `online` false keeps the store from ever getting ready.
inline GameHarness::Options ShopOptions(IAdsSdk* ads, bool online = true) {
    GameHarness::Options o;
    o.adsSdk = ads;
    o.dataSource = ShopData();
    o.online = online;
    return o;
}
// Past the loading cover, on the sample profile, with no tutorial running.
inline void EnterHome(GameHarness& game) {
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    SeedSampleProfile();
    StaticVariable::currentTutStep = TutorialStep::None;
}

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override { EnterHome(game); }
    void TearDown() override { StaticVariable::currentTutStep = TutorialStep::None; }

    // The shop as the home screen shows it, past its first frame.
    Morrowfen::UIShop* ShowShop() {
        auto* shop = ui::Popups().Show<Morrowfen::UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
        game.Step();
        return shop;
    }
    static engine::Node* Pack(Morrowfen::UIShop* shop, const std::string& id) { return shop->node()->FindTransformRecursive(id); }
    static engine::Button* ButtonOf(engine::Node* n) { return n->GetComponent<engine::Button>(); }
    static std::string TextOf(engine::Node* under, const std::string& name) {
        return under->FindTransformRecursive(name)->GetComponent<engine::Text>()->text();
    }

    // The floating messages up now, oldest first.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        engine::Node* layer = ui::Popups().trCanvasPopupGeneral;
        for (size_t i = 0; i < layer->childCount(); ++i)
            if (auto* t = layer->GetChild(i)->GetComponent<PopupText>(); t && t->isShown()) out.push_back(t->txt_content->text());
        return out;
    }

    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    // The store not started (offline): prices keep their template text.
    GameHarness game{ShopOptions(&noVideos, /*online=*/false)};
};

}  // namespace shop_test
