/*
 * Pays out a shop pack or a fixed reward list and plays its reveal, either as one amount or as a
 * grid of cards to turn over. The paying entry points write the profile and share their display
 * steps with the reveal-only ones. A card reveal runs in a set order: reset the old cards, switch
 * the view, fill the cards, then RevealCards binds, animates and lays them out. Single taps and
 * "open all" both record their progress in dictStatusCard and end in OfferClaim, which swaps the
 * open button for the claim button.
 */
#include "ui/shop/PopupClaimReward.h"

#include "assets/AssetLoaders.h"
#include "assets/SpriteMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/battle/PopupVictory.h"
#include "ui/battle/RewardRoll.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

constexpr float kChestStagger = 0.2f;  // seconds between two chest cards popping in
constexpr float kFixedStagger = 0.1f;  // seconds between two cards of a fixed list popping in
constexpr float kOpenStagger = 0.2f;   // seconds between two cards turning in "open all"

}  // namespace

// Offsets are centred on zero, so a row stays in the middle of the container whatever its count.
// With the default 200 x 260 card and 40 spacing a step is 240 wide and 300 high, so 3 cards sit
// at x -240, 0 and 240. A count of zero or less gives an empty list.
std::vector<glm::vec2> PopupClaimReward::CardPositions(int count, glm::vec2 cardSize, glm::vec2 spacing) {
    const float w = cardSize.x + spacing.x, h = cardSize.y + spacing.y;
    std::vector<glm::vec2> out;
    if (count <= 0) return out;
    out.reserve(static_cast<size_t>(count));
    if (count < 6) {
        for (int i = 0; i < count; ++i) out.push_back({w * float(i) - w * (float(count) * 0.5f - 0.5f), 0.f});
        return out;
    }
    // Rounding up puts the odd card in the top row, and each row is centred on its own count: 7
    // cards give 4 above at x -360, -120, 120 and 360, and 3 below at -240, 0 and 240, with the
    // rows at y 150 and -150.
    const int top = (count + 1) / 2, bottom = count - top;
    for (int i = 0; i < top; ++i) out.push_back({(float(top) * 0.5f - 0.5f) * -w + w * float(i), h * 0.5f});
    for (int c = 0; c < bottom; ++c) out.push_back({(float(bottom) * 0.5f - 0.5f) * -w + w * float(c), -h * 0.5f});
    return out;
}

void PopupClaimReward::RegisterSelf() { ui::Registry().popupClaimReward = this; }

void PopupClaimReward::LoadPrefab() { cardRewardPrefab = AssetLoaders::LoadPrefab(UltilsFuntion::kCardRewardTemplate); }

void PopupClaimReward::GetAllComponents() {
    imgBackdrop_ = Bind<engine::Image>("");
    // Read once while binding, before OnShown starts a fade on this image, so that each showing
    // gets the alpha the prefab was given.
    backdropAlpha_ = imgBackdrop_->color().a;
    trMultipleReward = BindNode("multipleReward");
    trSingleReward = BindNode("singleReward");
    imgSingleReward = Bind().Under(trSingleReward).Get<engine::Image>("imgSingleReward");
    txt_single_reward = Bind().Under(trSingleReward).Get<engine::Text>("txt_single_reward");
    iconCurrency = Bind().Under(trSingleReward).Get<engine::Image>("icon_currency");
    bt_tap_open = Bind<engine::Button>("bt_tap_open");
    bt_claim = Bind<engine::Button>("bt_claim");
    trRays_ = BindNode("rays");
    trRibbon_ = BindNode("ribbon");
    BindNewCards();
}

void PopupClaimReward::SetUIEvents() {
    OnClick(bt_tap_open, [this] { OpenAll(); });
    OnClick(bt_claim, [this] { Close(); });
}

// Every card element gets a face-down flag and its tap, also those a large list adds later.
void PopupClaimReward::BindNewCards() {
    for (size_t i = 0; i < trMultipleReward->childCount(); ++i) {
        engine::Node* card = trMultipleReward->GetChild(i);
        // A card already in the map has its tap handler, so calling this again after the container
        // has grown binds just the new children.
        if (dictStatusCard.contains(card)) continue;
        dictStatusCard[card] = false;
        OnClick(Bind().Under(card).Get<engine::Button>(""), [this, card] { ClickCard(card); });
    }
}

void PopupClaimReward::OnShown() {
    PopupAnimations::FadeIn(imgBackdrop_, backdropAlpha_);
    PopupAnimations::RibbonIn(trRibbon_);
    PopupAnimations::TurnForever(trRays_, 24.f);
}

void PopupClaimReward::OnHidden() {
    // The rays turn without an end of their own, so hiding the popup has to stop them.
    engine::Tweens::Kill(trRays_);
    engine::Tweens::Kill(trRibbon_);
    engine::Tweens::Kill(trSingleReward);
}

// Gem and gold packs are added to the balance here and then shown through RevealPack; chests and
// special packs take the card path and return early. Any other type changes nothing and shows
// nothing.
void PopupClaimReward::SetRewardUI(const DataPackShop& pack, std::shared_ptr<const engine::Sprite> sprite) {
    switch (pack.packType) {
        case PackShopType::PackGem: PrefsMgr::SetGem(PrefsMgr::Gem() + pack.rewardGem); break;
        case PackShopType::PackGold: PrefsMgr::SetGold(PrefsMgr::Gold() + pack.rewardGold); break;
        case PackShopType::PackSpecial:
        case PackShopType::PackChest: {
            dataPack = pack;
            spriteReward = std::move(sprite);
            ResetCardStatus();
            ShowCardView();
            // A pack without a reward list (an offer row, a chest id the data does not know) pays
            // and shows nothing rather than rolling a list that is not there.
            const std::optional<RewardList> rows = ui::Data().GetDataChest(pack.rewardCard);
            if (!rows) engine::LogError("reward reveal: pack " + pack.idPack + " names no reward list (\"" +
                                        pack.rewardCard + "\"); no cards shown");
            // An empty list still goes through the fill and RevealCards, which lets LayoutCards
            // find no cards and offer the claim button, so the player can close the popup.
            PopupVictory::SetRewardCards(rows ? *rows : RewardList{}, trMultipleReward, cardRewardPrefab, true, true,
                                         false);
            RevealCards(kChestStagger);
            return;
        }
        default: return;
    }
    RevealPack(pack, std::move(sprite));
}

void PopupClaimReward::RevealPack(const DataPackShop& pack, std::shared_ptr<const engine::Sprite> sprite) {
    dataPack = pack;
    spriteReward = std::move(sprite);
    ResetCardStatus();
    if (pack.packType == PackShopType::PackGem) ShowSingleView(pack.rewardGem, ui::Sprites().GetSprite(CurrencyType::Gem));
    else if (pack.packType == PackShopType::PackGold)
        ShowSingleView(pack.rewardGold, ui::Sprites().GetSprite(CurrencyType::Gold));
    else engine::LogError("reward reveal: pack " + pack.idPack + " is no gem or gold pack; nothing shown");
}

void PopupClaimReward::ShowFixedReward(const std::vector<std::pair<RewardKey, int>>& rewards) {
    std::vector<RolledReward> granted;
    for (const auto& [kind, amount] : rewards) granted.push_back({kind, amount});
    // Granting comes before the reveal, and both are built from the same pairs, so what is shown
    // matches what was paid.
    ClaimRewards(granted);
    RevealFixedReward(rewards);
}

void PopupClaimReward::RevealFixedReward(const std::vector<std::pair<RewardKey, int>>& rewards) {
    // The reset comes before the fill because the card elements are reused and may still be face
    // up or in mid-tween from an earlier reveal.
    ResetCardStatus();
    ShowCardView();
    // A list longer than the template's cards gets cards of its own: every granted pair is seen.
    std::vector<RolledReward> cards;
    for (const auto& [kind, amount] : rewards) cards.push_back({kind, amount});
    FillRewardCards(cards, trMultipleReward, cardRewardPrefab, true, false);
    RevealCards(kFixedStagger);
}

// The cards just filled pop in face down, one `stagger` after the other, laid out in their rows.
void PopupClaimReward::RevealCards(float stagger) {
    // The fill may have added children, and these need a flag and a tap handler before the player
    // can turn them.
    BindNewCards();
    for (size_t i = 0; i < trMultipleReward->childCount(); ++i) {
        engine::Node* card = trMultipleReward->GetChild(i);
        // The delay follows the child index: at a stagger of 0.2 the third child pops in after 0.4
        // s.
        if (card->activeSelf()) UltilsFuntion::ShowCard(card, float(i) * stagger);
    }
    bt_tap_open->node()->SetActive(true);
    bt_claim->node()->SetActive(false);
    // Keep this after the two button switches: for an empty list LayoutCards calls OfferClaim,
    // which they would otherwise undo.
    LayoutCards();
}

void PopupClaimReward::ShowSingleView(int amount, engine::SpriteRef currencyIcon) {
    trMultipleReward->SetActive(false);
    trSingleReward->SetActive(true);
    bt_tap_open->node()->SetActive(false);
    imgSingleReward->SetSprite(spriteReward);
    iconCurrency->SetSprite(std::move(currencyIcon));
    txt_single_reward->SetText("+" + std::to_string(amount));
    OfferClaim();
    PopupAnimations::PopIn(trSingleReward);
}

void PopupClaimReward::ShowCardView() {
    trMultipleReward->SetActive(true);
    trSingleReward->SetActive(false);
}

void PopupClaimReward::OfferClaim() {
    bt_tap_open->node()->SetActive(false);
    // A claim button that is already up stays as it is, so its pop-in does not restart when both
    // "open all" and a last card ask for it.
    if (bt_claim->node()->activeSelf()) return;
    bt_claim->node()->SetActive(true);
    PopupAnimations::PopIn(bt_claim->node());
}

void PopupClaimReward::LayoutCards() {
    const std::vector<engine::Node*> shown = ShownCards();
    // Nothing to turn over (an empty list): only the claim is left to do.
    if (shown.empty()) OfferClaim();
    const std::vector<glm::vec2> at = CardPositions(static_cast<int>(shown.size()), cardSize, spacing);
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* rt = shown[i]->GetComponent<engine::RectTransform>();
        // Both anchors go to the container's centre because the offsets from CardPositions are
        // measured from there.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(cardSize);
        rt->SetAnchoredPosition(at[i]);
    }
}

void PopupClaimReward::ClickCard(engine::Node* card) {
    auto it = dictStatusCard.find(card);
    // An unknown card or one already face up is ignored, so a second tap cannot start another
    // turn.
    if (it == dictStatusCard.end() || it->second) return;
    it->second = true;
    UltilsFuntion::OpenCard(card, 0.f);
    // The flag of the tapped card is set above, so this scan counts it as open; the first shown
    // card still face down ends the handler without a claim button.
    for (engine::Node* c : ShownCards())
        if (!IsOpen(c)) return;
    OfferClaim();
}

void PopupClaimReward::OpenAll() {
    OfferClaim();
    for (size_t i = 0; i < trMultipleReward->childCount(); ++i) {
        engine::Node* card = trMultipleReward->GetChild(i);
        // Cards already turned keep their place in the timing: if the first and third of four are
        // open, the second turns at 0.2 s and the fourth at 0.6 s.
        if (card->activeSelf() && !IsOpen(card)) UltilsFuntion::OpenCard(card, float(i) * kOpenStagger);
    }
    // The flags change only after the loop, which needs them to tell which cards are still face
    // down. From here a tap on a card waiting for its turn is ignored by ClickCard.
    for (auto& [card, open] : dictStatusCard) open = true;
}

void PopupClaimReward::ResetCardStatus() {
    // Goes through the map rather than the shown cards, so hidden elements are also reset before a
    // longer list uses them again.
    for (auto& [card, open] : dictStatusCard) {
        open = false;
        // The tween has to stop before the scale is set, or it would go on writing its own value
        // over it.
        engine::Tweens::Kill(card);
        card->SetLocalScale(glm::vec3(1.f));
        if (engine::Node* back = card->Find("backFace")) back->SetActive(true);
        if (engine::Node* front = card->Find("frontFace")) front->SetActive(false);
    }
}

bool PopupClaimReward::IsOpen(engine::Node* card) const {
    auto it = dictStatusCard.find(card);
    // A card without an entry counts as face down.
    return it != dictStatusCard.end() && it->second;
}

std::vector<engine::Node*> PopupClaimReward::ShownCards() const {
    std::vector<engine::Node*> out;
    for (size_t i = 0; i < trMultipleReward->childCount(); ++i)
        if (engine::Node* card = trMultipleReward->GetChild(i); card->activeSelf()) out.push_back(card);
    return out;
}

}  // namespace Morrowfen
