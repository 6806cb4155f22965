/*
 * Plays the part of an advertising network with random outcomes. Load files an entry in adverts_
 * under a fresh handle and starts ieLoad, which waits, rolls the outcome, then marks the entry
 * ready or erases it and reports. Show uses up the ready mark and opens an overlay, remembered in
 * the weak overlay_, which blocks further shows while it lives. Loading routines and the overlay
 * can both call back later, so Destroy and the destructor have to cut those ties.
 */
#include "services/HouseAds.h"

#include <charconv>
#include <exception>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "services/HouseAdCreatives.h"
#include "services/HouseAdOverlay.h"

namespace TalvexFramework {

namespace {

// Leaves the value alone when the variable is unset or empty, without a log line. Text that does
// not parse in full or falls outside the bounds is logged and also changes nothing.
template <class T>
void ReadSetting(const char* name, T& value, T lowest, T highest) {
    const char* text = std::getenv(name);
    if (!text || !*text) return;
    const std::string_view s(text);
    T parsed{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // The end check refuses trailing characters: "0.5" is taken for a rate, "0.5s" is not. A seed
    // of "-1" fails to parse, as an unsigned number accepts no minus sign.
    if (ec != std::errc() || end != s.data() + s.size() || parsed < lowest || parsed > highest) {
        engine::LogWarning(std::string("ads: ") + name + "=\"" + text + "\" is not a number from " +
                           std::to_string(lowest) + " to " + std::to_string(highest) + "; keeping " +
                           std::to_string(value));
        return;
    }
    value = parsed;
}

}  // namespace

HouseAdsSettings HouseAdsSettings::FromEnvironment() {
    HouseAdsSettings s;
    ReadSetting("MORROWFEN_HOUSE_ADS_FILL_RATE", s.fillRate, 0.f, 1.f);
    ReadSetting("MORROWFEN_HOUSE_ADS_ERROR_RATE", s.errorRate, 0.f, 1.f);
    ReadSetting("MORROWFEN_HOUSE_ADS_LATENCY", s.latency, 0.f, 60.f);
    // The type is spelled out because the literal 0 is an int and would clash with the seed's type
    // in template deduction.
    ReadSetting<uint64_t>("MORROWFEN_HOUSE_ADS_SEED", s.seed, 0, UINT64_MAX);
    return s;
}

HouseAds::HouseAds(HouseAdsSettings settings) : settings_(settings), random_(settings.seed) {}

// The routines run on this object, so they are stopped before it goes. An advert still on screen
// stays there but loses its notices.
HouseAds::~HouseAds() {
    for (auto& [handle, ad] : adverts_) ad.loading.Stop();
    if (engine::Node* open = overlay_.Get()) open->GetComponent<HouseAdOverlay>()->Detach();
}

// Nothing has to be fetched, so the callback runs before this returns.
void HouseAds::Initialize(std::function<void()> onInitialized) {
    engine::LogInfo("ads: house adverts ready (fill " + std::to_string(settings_.fillRate) + ", errors " +
                    std::to_string(settings_.errorRate) + ", latency " + std::to_string(settings_.latency) + " s)");
    if (onInitialized) onInitialized();
}

// The second draw happens only when the first gave no error, so the fill rate applies to the rest.
// With the defaults 5 % fail, 0.95 * 0.9 = 85.5 % load and 9.5 % find nothing.
AdLoadResult HouseAds::Roll() {
    if (random_.Value() < settings_.errorRate) return AdLoadResult::Error;
    return random_.Value() < settings_.fillRate ? AdLoadResult::Loaded : AdLoadResult::NoFill;
}

void HouseAds::Load(const AdLoadRequest& request, std::function<void(AdLoadResult, AdHandle)> onResult) {
    const AdHandle handle = next_++;
    // The entry must exist before the routine starts, since ieLoad finds it by handle and gives up
    // if it is absent.
    Advert& ad = adverts_[handle];
    ad.kind = request.kind;
    // The creative is picked at once, before it is known whether the load will succeed.
    ad.creative = random_.Range(0, static_cast<int>(HouseAdCreatives().size()));
    ad.loading = engine::World::Current().scheduler().Start(ieLoad(handle, std::move(onResult)));
}

// Takes its arguments by value because the routine outlives the call that started it.
engine::Routine HouseAds::ieLoad(AdHandle handle, std::function<void(AdLoadResult, AdHandle)> onResult) {
    co_await engine::RealSeconds(settings_.latency);
    // Looked up only after the wait: the advert may have been destroyed meanwhile, and an iterator
    // from before would dangle.
    const auto it = adverts_.find(handle);
    if (it == adverts_.end()) co_return;
    const AdLoadResult result = Roll();
    if (result == AdLoadResult::Loaded) {
        it->second.ready = true;
    } else {
        // A failed load leaves no entry behind, so its handle can never be shown and needs no
        // Destroy.
        adverts_.erase(it);
    }
    // Handles start at 1, so 0 stands for no advert.
    if (onResult) onResult(result, result == AdLoadResult::Loaded ? handle : 0);
}

bool HouseAds::CanShow(AdHandle ad) const {
    const auto it = adverts_.find(ad);
    // One overlay at a time: nothing else is ready while an advert is on screen.
    return it != adverts_.end() && it->second.ready && it->second.kind != AdsType::Banner && !overlay_.Get();
}

void HouseAds::Show(AdHandle handle, AdShowNotices notices) {
    if (!CanShow(handle)) return;
    Advert& ad = adverts_[handle];
    // Cleared before the overlay opens, so a loaded advert is shown at most once. Its entry stays
    // until Destroy.
    ad.ready = false;
    const HouseAdOverlay::Kind kind =
        ad.kind == AdsType::RewardVideo ? HouseAdOverlay::Kind::Rewarded : HouseAdOverlay::Kind::Interstitial;
    // Copied first because the notices are moved into Open, and the catch block still needs this
    // one.
    auto onClosed = notices.onClosed;
    try {
        overlay_ = HouseAdOverlay::Open(kind, HouseAdCreatives()[static_cast<size_t>(ad.creative)], std::move(notices))->node();
    } catch (const std::exception& e) {
        // Art that will not load ends the advert at once instead of the game: it closes unwatched.
        engine::LogError(std::string("ads: house advert could not be shown: ") + e.what());
        // Open threw before returning its node, so the half-built root can only be found by name.
        // The name must match the one Open gives it.
        if (engine::Node* half = engine::World::Current().FindRoot("HouseAdOverlay")) engine::World::Current().DestroyImmediate(half);
        if (onClosed) onClosed();
    }
}

// Stopping the routine also means a load still under way never reports. An overlay already on
// screen is not closed.
void HouseAds::Destroy(AdHandle handle) {
    const auto it = adverts_.find(handle);
    if (it == adverts_.end()) return;
    it->second.loading.Stop();
    adverts_.erase(it);
}

AdHandle HouseAds::CreateBanner(const std::string& /*unitId*/, std::function<void()> onLoaded) {
    AdLoadRequest request;
    request.kind = AdsType::Banner;
    // Load hands out exactly this number next, so it is read beforehand; Load itself returns
    // nothing.
    const AdHandle banner = next_;
    // A banner retries nothing: one that finds no advert simply never reports loaded.
    Load(request, [onLoaded = std::move(onLoaded)](AdLoadResult result, AdHandle) {
        if (result == AdLoadResult::Loaded && onLoaded) onLoaded();
    });
    return banner;
}

// Only records the wish, which bannerVisible reads back. An unknown handle is ignored, here and in
// HideBanner.
void HouseAds::ShowBanner(AdHandle banner) {
    if (auto it = adverts_.find(banner); it != adverts_.end()) it->second.visible = true;
}

void HouseAds::HideBanner(AdHandle banner) {
    if (auto it = adverts_.find(banner); it != adverts_.end()) it->second.visible = false;
}

bool HouseAds::bannerVisible(AdHandle banner) const {
    const auto it = adverts_.find(banner);
    return it != adverts_.end() && it->second.visible;
}

}  // namespace TalvexFramework
