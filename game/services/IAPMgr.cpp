/*
 * Turns store events into granted packs and the popups that show them. InitializePurchasing
 * registers the packs, and OnInitialized delivers the controller that prices and purchases depend
 * on. BuyProductID marks one purchase as open until ProcessPurchase or OnPurchaseFailed clears it.
 * ProcessPurchase checks a delivery, grants it, records it and commits; its result tells the store
 * whether to finish the purchase or keep it. Showing is separate from granting: reveals wait in a
 * queue until the home screen can display them.
 */
#include "services/IAPMgr.h"

#include "assets/SpriteMgr.h"
#include "core/GameMgr.h"
#include "core/HomeMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "services/IAPConfig.h"
#include "services/LocalStore.h"
#include "services/PurchaseReceipts.h"
#include "ui/battle/RewardRoll.h"
#include "ui/framework/PopupMgr.h"
#include "ui/shop/PopupClaimReward.h"

namespace TalvexFramework {

namespace {

// Returns a reference to the pointer itself, so SetStoreService can assign through it and the
// constructor can read it.
IStoreService*& InstalledService() {
    static IStoreService* service = nullptr;
    return service;
}

const char* kNotInitialized = "BuyProductID FAIL. Not initialized.";
const char* kNotForSale =
    "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase";

// Fills the first occurrence only and returns the text unchanged when there is none.
std::string Replace(std::string text, std::string_view hole, std::string_view value) {
    if (const auto at = text.find(hole); at != std::string::npos) text.replace(at, hole.size(), value);
    return text;
}

}  // namespace

void IAPMgr::SetStoreService(IStoreService* service) { InstalledService() = service; }

// The installed service is read once, here, so a later SetStoreService does not affect this
// manager. An installed service is only borrowed; the local store made as a fallback is owned
// through ownService_.
IAPMgr::IAPMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    if (InstalledService()) {
        service_ = InstalledService();
    } else {
        ownService_ = std::make_unique<LocalStore>(LocalStoreSettings::ForGame());
        service_ = ownService_.get();
    }
}

// The service is borrowed and has to outlive this manager.
IAPMgr::IAPMgr(GameMgr* gameMgr, IStoreService& service) : gameMgr(gameMgr), service_(&service) {}

// The waiting reveal routine uses this object each frame, so it must not run on after it.
IAPMgr::~IAPMgr() { revealRoutine_.Stop(); }

bool IAPMgr::IsStoreLocal() const { return service_->IsLocal(); }

void IAPMgr::InitPurchase() {
    if (!storeController) InitializePurchasing();
}

void IAPMgr::InitializePurchasing() {
    // A failed start is not retried during the run; purchases then log "Not initialized".
    if (IsInitialized() || initStarted_) return;
    // Set before the service is called and never cleared, so neither a callback during the call
    // nor a failure leads to a second start.
    initStarted_ = true;
    std::vector<ProductDefinition> products;
    for (const auto& [pack, product] : IAPConfig::iapProducts) products.push_back({std::string(product.first), product.second});
    service_->Initialize(*this, products);
}

// Refuses, with a log line, when the store is not ready, the product is unknown or unavailable, or
// another purchase is open. The caller gets no result; the outcome arrives through the listener
// methods.
void IAPMgr::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        engine::LogWarning(kNotInitialized);
        return;
    }
    const StoreProduct* product = storeController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        engine::LogWarning(kNotForSale);
        return;
    }
    // One purchase at a time: a second tap while the store's confirmation is up would otherwise
    // start a second purchase over the first.
    if (purchaseOpen_) {
        engine::LogWarning("BuyProductID: a purchase of '" + *purchaseOpen_ + "' is still open; '" + productId +
                           "' not started");
        return;
    }
    engine::LogInfo(Replace("Purchasing product asychronously: '{0}'", "{0}", productId));
    // Marked open before the store is called. If the store reported the outcome within the call,
    // setting this afterwards would leave a finished purchase open and block the next ones.
    purchaseOpen_ = productId;
    storeController->InitiatePurchase(productId);
}

void IAPMgr::SetLocalizePrice(engine::Text* text, const std::string& productId) {
    if (!IsInitialized() || !text) return;
    const StoreProduct* product = storeController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        engine::LogWarning(kNotForSale);
        return;
    }
    text->SetText(product->localizedPriceString);
}

// Compares the text before and after to learn whether a price was written. If none was, the
// element's own text keeps its markup; if "<b>$0.99</b>" was, it ends as "$0.99".
void IAPMgr::SetLocalizePriceRich(engine::Text* text, const std::string& productId) {
    if (!IsInitialized() || !text) return;
    const std::string before = text->text();
    SetLocalizePrice(text, productId);
    if (text->text() != before) text->SetText(StripRichText(text->text()));
}

// Drops everything from a '<' to the next '>'. A '<' that is never closed is ordinary text, so
// "a<b" comes back whole.
std::string IAPMgr::StripRichText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                // Jumps to the '>'; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// IsInitialized needs both pointers, so prices and purchases work from here on.
void IAPMgr::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    engine::LogInfo("OnInitialized: PASS");
    storeController = controller;
    extensionProvider = extensions;
}

void IAPMgr::OnInitializeFailed(InitializationFailureReason reason) {
    engine::LogWarning(std::string("OnInitializeFailed InitializationFailureReason:") + ReasonName(reason));
}

// Logs the reason through the shorter overload, then the store's message if it sent one.
void IAPMgr::OnInitializeFailed(InitializationFailureReason reason, const std::string& message) {
    OnInitializeFailed(reason);
    if (!message.empty()) engine::LogWarning("store: " + message);
}

void IAPMgr::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    // Frees the way for the next purchase; otherwise BuyProductID would go on refusing.
    purchaseOpen_.reset();
    engine::LogWarning(Replace(Replace("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}", "{0}", product.id),
                               "{1}", ReasonName(reason)));
}

// Searches the product table by store id. An empty result means the game sells no such pack, and
// ProcessPurchase then leaves the purchase with the store.
std::optional<IAPPackName> IAPMgr::PackOfProduct(std::string_view productId) {
    for (const auto& [pack, product] : IAPConfig::iapProducts)
        if (product.first == productId) return pack;
    return std::nullopt;
}

// Every check comes before the grant, so a rejected delivery changes nothing in the profile.
// Pending leaves the purchase with the store, while Complete lets the store finish it. The store
// may also deliver purchases that were not started in this run, so nothing here requires an open
// one.
PurchaseProcessingResult IAPMgr::ProcessPurchase(const StorePurchase& purchase) {
    // Only a delivery of the product being bought closes the open purchase; another product
    // arriving meanwhile leaves it open.
    if (purchaseOpen_ == purchase.productId) purchaseOpen_.reset();
    const std::string& tx = purchase.transactionId;
    const std::optional<IAPPackName> pack = PackOfProduct(purchase.productId);
    // Not consumed: a product the game does not sell stays with the store, to be refunded there.
    if (!pack) {
        engine::LogError("store: purchase " + tx + " is of '" + purchase.productId + "', which is no pack; left pending");
        return PurchaseProcessingResult::Pending;
    }
    // Checked before the id is used, because it becomes part of the record's key in the profile.
    if (!IsValidTransactionId(tx)) {
        engine::LogError("store: a purchase of '" + purchase.productId + "' has no usable transaction id; left pending");
        return PurchaseProcessingResult::Pending;
    }
    if (service_->IsLocal()) {
        // The local receipt must say what the store says, or the purchase is not trusted.
        const std::optional<PurchaseReceipt> receipt = PurchaseReceipt::Parse(purchase.receipt);
        // The receipt must parse and name both the same transaction and the same product.
        if (!receipt || receipt->id != tx || receipt->product != purchase.productId) {
            engine::LogError("store: the receipt of purchase " + tx + " does not match it; left pending");
            return PurchaseProcessingResult::Pending;
        }
    }
    engine::SettingsStore& profile = PrefsMgr::Store();
    const std::string key = TransactionKey(tx);
    if (profile.HasKey(key)) {
        engine::LogInfo("store: purchase " + tx + " was granted before; acknowledged without a second grant");
        return PurchaseProcessingResult::Complete;
    }
    // Grant, record and commit together; only then may the store forget the purchase.
    Reveal reveal = GrantPack(*pack);
    // Written before Commit, so that the record is part of what is saved. The product id is stored
    // as its value; the check above looks only at the key.
    profile.SetString(key, purchase.productId);
    if (!profile.Commit()) {
        engine::LogError("store: purchase " + tx + " granted but not saved yet; left pending until it is");
        ShowOrQueue(std::move(reveal));
        return PurchaseProcessingResult::Pending;
    }
    engine::LogInfo("store: purchase " + tx + " of " + std::string(EnumName(*pack)) + " granted");
    ShowOrQueue(std::move(reveal));
    return PurchaseProcessingResult::Complete;
}

// Adds the pack's contents to the profile and returns what the popup should show. Gem packs add
// gems directly and return early; special packs build a list of cards that is both granted and
// shown. It does not look for earlier grants, so the caller must have checked the transaction
// record first.
IAPMgr::Reveal IAPMgr::GrantPack(IAPPackName pack) {
    // Amounts come from the shop table only, never from the store or its receipt.
    const DataPackShop row = gameMgr->gameDataMgr->GetDataPack(IAPConfig::shopRows[pack]);
    Reveal reveal;
    // Builds the cards in the order they appear: the fixed character, a random epic if asked for,
    // gold, gems. The row's para1 is the amount of the fixed character and para2 that of the epic.
    auto cards = [&](CharacterID fixed, bool withRandomEpic) {
        reveal.cards.push_back({RewardKey::Of(fixed), row.para1});
        if (withRandomEpic) {
            const CharacterID epic = DataCharacterMgr::GetRandomCharacterRarity(CharacterRarity::Epic);
            // With no epic to draw, the card is left out and the rest of the pack is still
            // granted.
            if (epic != CharacterID::None) reveal.cards.push_back({RewardKey::Of(epic), row.para2});
        }
        reveal.cards.push_back({RewardKey::Of(CurrencyType::Gold), row.rewardGold});
        reveal.cards.push_back({RewardKey::Of(CurrencyType::Gem), row.rewardGem});
    };
    switch (pack) {
        case IAPPackName::PackGem1:
        case IAPPackName::PackGem2:
        case IAPPackName::PackGem3:
        case IAPPackName::PackGem4: {
            static constexpr SpriteName pictures[] = {SpriteName::PackGem2, SpriteName::PackGem3, SpriteName::PackGem4,
                                                      SpriteName::PackGem5};
            PrefsMgr::SetGem(PrefsMgr::Gem() + row.rewardGem);
            reveal.pack = row;
            // Indexes by distance from PackGem1, so the four gem packs must stay consecutive in
            // the enum and in the order of the table. PackGem3 gives 2, which picks the PackGem4
            // picture: the picture names run one ahead of the pack names.
            reveal.sprite = pictures[static_cast<int>(pack) - static_cast<int>(IAPPackName::PackGem1)];
            return reveal;
        }
        // The first special pack has no random epic, so it gives three cards where the other two
        // give up to four.
        case IAPPackName::SpecialPack1: cards(CharacterID::PoisonDragon, false); break;
        case IAPPackName::SpecialPack2: cards(CharacterID::SunGod, true); break;
        case IAPPackName::SpecialPack3: cards(CharacterID::ThunderDragon, true); break;
    }
    std::vector<Morrowfen::RolledReward> granted;
    // Grants the very cards that will be shown. The random epic was drawn once above, so the popup
    // cannot show a different character from the one received.
    for (const auto& [kind, amount] : reveal.cards) granted.push_back({kind, amount});
    Morrowfen::ClaimRewards(granted);
    return reveal;
}

// The home screen is up: the scene's home is entered (not the loading cover, not a battle).
bool IAPMgr::CanRevealNow() const {
    // The pointers are tested before they are used below; a manager built without a game manager
    // simply never reveals.
    if (!gameMgr || !gameMgr->HomeEntered() || !gameMgr->popupMgr || !gameMgr->homeMgr || StaticVariable::isInBattle)
        return false;
    // The popup goes onto this layer, so an inactive layer counts as not ready even when the home
    // node is active.
    const engine::Node* layer = gameMgr->popupMgr->trCanvasPopupHome;
    return gameMgr->homeMgr->node()->activeInHierarchy() && layer && layer->activeInHierarchy();
}

// Adds to the queue even when the popup can be shown at once, so older reveals still waiting come
// first. Otherwise a single routine is started, and packs granted while it waits join the same
// queue.
void IAPMgr::ShowOrQueue(Reveal reveal) {
    reveals_.push_back(std::move(reveal));
    if (CanRevealNow()) {
        while (!reveals_.empty()) {
            RevealNow(reveals_.front());
            reveals_.pop_front();
        }
        return;
    }
    // Granted already; the popup waits for the home screen (a battle, the loading cover).
    if (gameMgr && !revealRoutine_) revealRoutine_ = gameMgr->StartCoroutine(ieRevealOnReturnHome());
}

// Checks once a frame until the home screen is up, then shows everything queued in one go, oldest
// first.
engine::Routine IAPMgr::ieRevealOnReturnHome() {
    while (!CanRevealNow()) co_await engine::NextFrame();
    while (!reveals_.empty()) {
        RevealNow(reveals_.front());
        reveals_.pop_front();
    }
}

// Purely display: the pack is in the profile by now, so returning early costs the player nothing
// but the popup.
void IAPMgr::RevealNow(const Reveal& reveal) {
    auto* popup = gameMgr->popupMgr->Show<Morrowfen::PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
    if (!popup) return;  // logged by the popup manager; the pack is granted all the same
    // In front of whatever the home screen showed since (its frame, the pack offer).
    popup->node()->SetAsLastSibling();
    // Only gem packs fill reveal.pack, so its presence picks the single picture view; special
    // packs show their cards.
    if (reveal.pack) popup->RevealPack(*reveal.pack, gameMgr->spriteMgr->GetSprite(reveal.sprite));
    else popup->RevealFixedReward(reveal.cards);
}

}  // namespace TalvexFramework
