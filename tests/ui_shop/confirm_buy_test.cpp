// Buying a chest or a gold pack with gems: the confirmation's preview of what a chest certainly
// holds, and the buy that takes the gems and hands the pack to the reward reveal in one handler,
// or says "Not enough gem!" and changes nothing.
#include "ShopFixture.h"

#include "assets/SpriteMgr.h"
#include "core/GameMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "core/UIConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupConfirmBuy.h"

namespace shop_test {
namespace {

using Morrowfen::PopupConfirmBuy;

// Works the confirmation through its real buttons: a pack pressed in the shop opens it, its buy
// button takes the gems and opens the reward reveal, and its close button hides it. The tests then
// read the popup's nodes, the balances in PrefsMgr and the list of active popups, mostly without
// running a frame, because a press must finish its work at once. Open comes first in each test,
// since it also sets the shop pointer that some of them use later.
class ConfirmBuy : public ShopFixture {
protected:
    // The confirmation as the shop opens it from the pack's button.
    PopupConfirmBuy* Open(const std::string& id) {
        shop = ShowShop();
        // The registry is read straight after the press, so the press itself must have opened the
        // confirmation. Callers check the pointer for null before they use it.
        ButtonOf(Pack(shop, id))->Press();
        return ui::Registry().popupConfirmBuy;
    }
    // Hidden places are left out, so the length of the result is the number of places filled, and
    // old text in a hidden one cannot pass for a reward.
    static std::vector<std::string> SlotTexts(PopupConfirmBuy* confirm) {
        std::vector<std::string> out;
        for (const auto& slot : confirm->rewardSlots())
            if (slot.node->activeSelf()) out.push_back(slot.txt_reward->text());
        return out;
    }
    bool Shown(UIName name) const { return ui::Popups().CheckPopupActive(name); }
    // Sums over all common characters, because which of them a chest gives is left to chance and
    // only the total can be bounded.
    static int CommonCards() {
        int total = 0;
        for (CharacterID id : DataCharacterMgr::dictRarityCharacter[CharacterRarity::Common]) total += PrefsMgr::GetCardCharacter(id);
        return total;
    }

    Morrowfen::UIShop* shop = nullptr;
};

TEST_F(ConfirmBuy, AChestPreviewsOnlyItsCertainRowsAtTheirLeastAmounts) {
    PopupConfirmBuy* confirm = Open("packChest1");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    EXPECT_TRUE(confirm->rewardPackChest->activeSelf());
    EXPECT_FALSE(confirm->rewardPackGold->activeSelf());
    EXPECT_EQ(confirm->txt_price->text(), "50");
    // The rows give 2-4 common cards and 100-200 gold for certain, so the least amounts are 2 and
    // 100; the epic row has a chance of 0.1 and is left out. Cards read with an x, currencies with
    // a plus.
    EXPECT_EQ(SlotTexts(confirm), (std::vector<std::string>{"x2", "+100"}));
    const auto& slots = confirm->rewardSlots();
    EXPECT_EQ(slots[0].image->sprite(), ui::Sprites().GetSprite(CharacterRarity::Common));
    EXPECT_EQ(slots[1].image->sprite(), ui::Sprites().GetSprite(SpriteName::PackGold1));
    EXPECT_EQ(confirm->imgReward->sprite(), shop->dictSpritePack.at("packChest1"));
}

TEST_F(ConfirmBuy, MoreCertainRowsThanPlacesFillThePlacesInOrderAndStop) {
    PopupConfirmBuy* confirm = Open("packChest2");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    // Stops the test here if there are fewer places, as slots[3] is read below.
    ASSERT_EQ(confirm->rewardSlots().size(), 4u);
    // The uncertain rare row is skipped; the legendary row finds no place left.
    EXPECT_EQ(SlotTexts(confirm), (std::vector<std::string>{"+5", "+10", "x3", "x1"}));
    const auto& slots = confirm->rewardSlots();
    EXPECT_EQ(slots[0].image->sprite(), ui::Sprites().GetSprite(SpriteName::PackGem1));
    EXPECT_EQ(slots[1].image->sprite(), ui::Sprites().GetSprite(CurrencyType::Exp));
    // The epic and the legendary row both have a least amount of 1 and would read x1, so only the
    // sprite tells which of them took the last place.
    EXPECT_EQ(slots[3].image->sprite(), ui::Sprites().GetSprite(CharacterRarity::Epic));
}

TEST_F(ConfirmBuy, TheSameConfirmationShowsAGoldPackThenAChestEachInItsOwnView) {
    PopupConfirmBuy* confirm = Open("packGold2");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    EXPECT_TRUE(confirm->rewardPackGold->activeSelf());
    EXPECT_FALSE(confirm->rewardPackChest->activeSelf());
    EXPECT_EQ(confirm->txt_reward_gold->text(), std::to_string(ui::Data().GetDataPack("packGold2").rewardGold));
    EXPECT_EQ(confirm->txt_price->text(), ui::Data().GetDataPack("packGold2").price);
    EXPECT_EQ(confirm->imgReward->sprite(), shop->dictSpritePack.at("packGold2"));

    ButtonOf(confirm->bt_close->node())->Press();
    EXPECT_FALSE(Shown(UIName::PopupConfirmBuy));
    ButtonOf(Pack(shop, "packChest1"))->Press();
    // The same instance comes back with the gold view left on from its first showing, so filling
    // it for a chest must also switch that view off.
    EXPECT_EQ(ui::Registry().popupConfirmBuy, confirm);
    EXPECT_TRUE(confirm->rewardPackChest->activeSelf());
    EXPECT_FALSE(confirm->rewardPackGold->activeSelf());
    EXPECT_EQ(confirm->txt_price->text(), "50");
}

TEST_F(ConfirmBuy, TooFewGemsSaySoAndChangeNothing) {
    PopupConfirmBuy* confirm = Open("packChest1");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    // The balance is set after the confirmation opened, so the buy has to check it at the press:
    // 40 gems are 10 short of the price.
    PrefsMgr::SetGem(40);
    ButtonOf(confirm->bt_buy->node())->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not enough gem!"});
    EXPECT_EQ(PrefsMgr::Gem(), 40);
    EXPECT_TRUE(Shown(UIName::PopupConfirmBuy));
    EXPECT_FALSE(Shown(UIName::PopupClaimReward));
}

TEST_F(ConfirmBuy, EnoughGemsBuyTheChestInOneHandlerAndOneCommit) {
    if (!engine::Resources::PrefabExists(UIConfig::UIPrefabPath[UIName::PopupClaimReward]))
        GTEST_SKIP() << "the reward reveal's template is not shipped yet";
    PopupConfirmBuy* confirm = Open("packChest1");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    // Exactly the price: a balance equal to it must be enough, and leaves 0.
    PrefsMgr::SetGem(kCommonChestPrice);
    engine::SettingsStore& store = game.store();
    // Writes out everything set so far, so the pending writes seen after the press can only come
    // from the buy.
    ASSERT_TRUE(store.Commit());

    const int commons = CommonCards(), gold = PrefsMgr::Gold();

    ButtonOf(confirm->bt_buy->node())->Press();
    // Before any frame: the gems are gone, the chest's rows are granted (2-4 cards of each of one or
    // two common characters, and 100-200 gold, for sure), the reveal is up and the confirmation closed.
    EXPECT_EQ(PrefsMgr::Gem(), 0);
    EXPECT_GE(CommonCards(), commons + 2);
    // One character at 2 cards gives the least, 2, and two characters at 4 each the most, 8. An
    // epic card from the uncertain row may come too, but is not counted here.
    EXPECT_LE(CommonCards(), commons + 8);
    EXPECT_GE(PrefsMgr::Gold(), gold + 100);
    EXPECT_LE(PrefsMgr::Gold(), gold + 200);
    EXPECT_TRUE(Shown(UIName::PopupClaimReward));
    EXPECT_FALSE(Shown(UIName::PopupConfirmBuy));
    EXPECT_TRUE(Messages().empty());
    // The handler must leave its writes to the frame: a commit between payment and grant could
    // save one without the other.
    EXPECT_TRUE(store.HasPendingWrites());
    // The frame's one commit writes the payment and the grant together.
    game.Step();
    EXPECT_FALSE(store.HasPendingWrites());
    // The default of -1 keeps a missing key from passing for the expected 0.
    EXPECT_EQ(store.GetInt("gem", -1), 0);
}

TEST_F(ConfirmBuy, ARevealThatCannotBeShownTakesNoGems) {
    PopupConfirmBuy* confirm = Open("packChest1");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    PopupMgr::UIInfo& reveal = ui::Popups().uiPrefabs.at(UIName::PopupClaimReward);
    // The new path leads to no template, so showing the reveal has to fail.
    reveal = PopupMgr::UIInfo{nullptr, "UI/NoSuchReveal"};
    // There are gems enough, so only the failed reveal can stop the buy, and the balance must end
    // as if it had never begun.
    PrefsMgr::SetGem(kCommonChestPrice);
    ButtonOf(confirm->bt_buy->node())->Press();
    EXPECT_EQ(PrefsMgr::Gem(), kCommonChestPrice);
    EXPECT_TRUE(Shown(UIName::PopupConfirmBuy));
    EXPECT_FALSE(Shown(UIName::PopupClaimReward));
}

TEST_F(ConfirmBuy, OnlyChestsAndGoldPacksAreSoldForGemsAndABrokenPriceSellsNothing) {
    PopupConfirmBuy* confirm = Open("packChest1");
    ASSERT_NE(confirm, nullptr) << ui::Popups().lastError();
    ButtonOf(confirm->bt_close->node())->Press();
    struct Case {
        const char* what;
        DataPackShop pack;
    };
    DataPackShop gemPack = ui::Data().GetDataPack("packGem1");
    DataPackShop brokenPrice = ui::Data().GetDataPack("packChest1");
    // The second character is the letter O: a parser that stops at the first bad character would
    // read 5 and sell the chest for 5 gems.
    brokenPrice.price = "5O";
    DataPackShop negativePrice = brokenPrice;
    // A plain balance check would let -30 through, and subtracting it would raise 1000 gems to
    // 1030.
    negativePrice.price = "-30";
    for (const Case& c : {Case{"a gem pack", gemPack}, Case{"a price that is no number", brokenPrice},
                          Case{"a negative price", negativePrice}}) {
        SCOPED_TRACE(c.what);
        // Set anew for each case and far above any price here, so a refusal cannot come from a
        // lack of gems.
        PrefsMgr::SetGem(1000);
        auto* shown = ui::Popups().Show<PopupConfirmBuy>(UIName::PopupConfirmBuy, CanvasType::CanvasPopupHome);
        ASSERT_NE(shown, nullptr);
        // The pack is handed over directly, without the shop's button, because the altered copies
        // are in no table.
        shown->SetUIReward(c.pack, nullptr);
        ButtonOf(shown->bt_buy->node())->Press();
        EXPECT_EQ(PrefsMgr::Gem(), 1000);
        EXPECT_FALSE(Shown(UIName::PopupClaimReward));
        EXPECT_TRUE(Shown(UIName::PopupConfirmBuy));
        ui::Popups().HidePopUp(UIName::PopupConfirmBuy);
    }
}

}  // namespace
}  // namespace shop_test
