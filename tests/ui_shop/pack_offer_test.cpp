// The start-up's pack offer: the offers one at a time, each popping in, closing after the last; and
// at a later start it lies in front of the home screen.
#include "ShopFixture.h"

#include <glm/glm.hpp>

#include "core/GameMgr.h"
#include "engine/platform/SettingsStore.h"
#include "ui/shop/PopupPackOffer.h"

namespace shop_test {
namespace {

using Morrowfen::PopupPackOffer;

// Checks the pack offer popup in two settings: shown by hand in a running game, where its close
// button walks through the offers, and brought up by the game's own start. ShownOffers lists the
// active children of the offer container, so a result with one name also proves that the other
// offers are hidden. The start-up test needs two launches in a row over one settings store,
// because the offer is expected at the second and not at the first.
std::vector<std::string> ShownOffers(PopupPackOffer* offer) {
    std::vector<std::string> out;
    for (size_t i = 0; i < offer->trContainPack->childCount(); ++i)
        if (offer->trContainPack->GetChild(i)->activeSelf()) out.push_back(offer->trContainPack->GetChild(i)->name());
    return out;
}

TEST_F(ShopFixture, EachCloseShowsTheNextOfferWithAPopAndTheLastCloseCloses) {
    auto* offer = ui::Popups().Show<PopupPackOffer>(UIName::PopupPackOffer, CanvasType::CanvasPopupHome);
    ASSERT_NE(offer, nullptr) << ui::Popups().lastError();
    ASSERT_EQ(offer->trContainPack->childCount(), 3u);
    auto* close = offer->node()->FindTransformRecursive("bt_close")->GetComponent<engine::Button>();
    const char* offers[] = {"packSpecial1", "packSpecial2", "packSpecial3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(offers[i]);
        EXPECT_EQ(offer->indexPackShow, i);
        EXPECT_EQ(ShownOffers(offer), std::vector<std::string>{offers[i]});
        // Read before any frame is stepped: showing or closing has to set the start scale at once,
        // and the next step of kPopSeconds plus 0.05 s lets the pop finish.
        EXPECT_FLOAT_EQ(offer->trContain->localScale().x, PopupPackOffer::kPopFrom);
        game.StepSeconds(PopupPackOffer::kPopSeconds + 0.05);
        EXPECT_FLOAT_EQ(offer->trContain->localScale().x, 1.f);
        // Still up before the press; after the third press, with i at 2, it must be gone.
        EXPECT_TRUE(ui::Popups().CheckPopupActive(UIName::PopupPackOffer));
        close->Press();
    }
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupPackOffer));

    // Shown again, it starts over at the first offer.
    offer = ui::Popups().Show<PopupPackOffer>(UIName::PopupPackOffer, CanvasType::CanvasPopupHome);
    EXPECT_EQ(offer->indexPackShow, 0);
    EXPECT_EQ(ShownOffers(offer), std::vector<std::string>{"packSpecial1"});
}

TEST_F(ShopFixture, TappingAnOfferLogsItsPurchaseAndLeavesTheOfferUp) {
    auto* offer = ui::Popups().Show<PopupPackOffer>(UIName::PopupPackOffer, CanvasType::CanvasPopupHome);
    ASSERT_NE(offer, nullptr) << ui::Popups().lastError();
    ButtonOf(offer->trContainPack->GetChild(0))->Press();
    game.StepSeconds(0.5);
    std::vector<std::string> bought;
    // rfind with position 0 matches at the start of the name only, so other events are passed
    // over.
    for (const auto& e : game.analytics().events())
        if (e.name.rfind("BuyPack_", 0) == 0) bought.push_back(e.name);
    EXPECT_EQ(bought, std::vector<std::string>{"BuyPack_packSpecial1"});
    EXPECT_TRUE(ui::Popups().CheckPopupActive(UIName::PopupPackOffer));
    EXPECT_EQ(offer->indexPackShow, 0);
}

TEST(PackOfferAtStart, ALaterStartShowsTheOfferInFrontOfTheHomeScreen) {
    InstallQuietLog();
    // Both launches share this store, so it is declared before the games and outlives them.
    engine::SettingsStore store;
    auto launch = [&store] {
        GameHarness::Options o;
        o.store = &store;
        return o;
    };
    {
        // The inner scope destroys the first game before the second is built, so the second starts
        // from what the store kept.
        GameHarness first(launch());
        first.StepSeconds(GameConfig::DelayEnterGame + 0.1);
        EXPECT_FALSE(first.root().popupMgr->CheckPopupActive(UIName::PopupPackOffer));
    }
    GameHarness later(launch());
    later.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    PopupMgr& popups = *later.root().popupMgr;
    ASSERT_TRUE(popups.CheckPopupActive(UIName::PopupPackOffer));
    ASSERT_TRUE(popups.CheckPopupActive(UIName::UIHome));
    engine::Node* offer = popups.ShownInstance(UIName::PopupPackOffer);
    engine::Node* home = popups.ShownInstance(UIName::UIHome);
    // Both in the same layer: the later sibling is drawn and hit in front.
    ASSERT_EQ(offer->parent(), home->parent());
    EXPECT_GT(offer->GetSiblingIndex(), home->GetSiblingIndex());
}

}  // namespace
}  // namespace shop_test
