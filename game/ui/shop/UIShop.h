// The shop tab of the home screen: special offers and gem packs bought with real money, chests and
// gold bought with gems, and a free chest, free gold and free gems for watching a rewarded video,
// each again after a five-minute cool-down or on a new day. Every pack element is named by its id
// in the shop table. Shown by the home screen in CanvasMainHome.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace Morrowfen {

class UIShop : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UIShop)

    engine::Node* trContainPackSpecial = nullptr;
    engine::Node* trContainPackGem = nullptr;
    engine::Node* trContainPackGold = nullptr;
    engine::Node* trContainPackChest = nullptr;
    engine::Node* trPackChestFree = nullptr;
    engine::Node* trPackGoldFree = nullptr;
    engine::Node* trPackGemFree = nullptr;
    // Pack id -> its picture, for the chest, gold and gem sections (handed to the confirmation and
    // the reward reveal).
    std::map<std::string, engine::SpriteRef, std::less<>> dictSpritePack;

    // Writes an offer's rewards (gold, gems, and its cards when the offer shows them) from the
    // shop table. The pack offer popup fills its offers with it too.
    static void SetRewardSpecialPack(engine::Node* trPack);
    // Available: the pack's button works and its free labels show. Cooling down: the button is
    // inert and the footer shows only the countdown, which ticks each second until it ends.
    void CheckFreeRewardAvailable(PrefKeyDeclare prefKey);
    // Opens the confirmation of a chest or gold pack bought with gems.
    void ShowConfirmBuyPack(const std::string& idpack);
    // A real-money purchase (a gem pack or an offer): logged, then handed to the store.
    static void BuyWithRealMoney(const std::string& idpack);

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // A free pack's parts and its running countdown (a new check replaces the old one).
    struct FreePack {
        engine::Node* pack = nullptr;
        engine::Button* button = nullptr;
        engine::Node* footer = nullptr;
        engine::Text* txtCountdown = nullptr;
        engine::RoutineHandle countdown;
    };
    FreePack& Free(PrefKeyDeclare prefKey);
    void ShowFreeLabels(PrefKeyDeclare prefKey, bool available);
    void ClaimFreePack(PrefKeyDeclare prefKey);

    std::map<PrefKeyDeclare, FreePack> freePacks_;
    // Each real-money pack's price and the store product it shows the price of.
    std::vector<std::pair<engine::Text*, std::string>> storePrices_;
};

}  // namespace Morrowfen
