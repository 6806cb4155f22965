/*
 * Routes each advert call to the adapter registered for its network. A constructor settles the SDK
 * and the source of the switches and registers the one Admob adapter; afterwards a call looks up
 * its adapter and uses the advert type to reach the matching method. For a network without an
 * adapter the lookup logs an error, and the call does nothing or answers false.
 */
#include "services/AdsMgr.h"

#include "core/GameMgr.h"
#include "engine/core/Log.h"
#include "services/HouseAds.h"
#include "services/RemoteConfigMgr.h"

namespace TalvexFramework {

namespace {

IAdsSdk*& InstalledSdk() {
    static IAdsSdk* sdk = nullptr;
    return sdk;
}

}  // namespace

// Only a root facade constructed after this call picks the pointer up. It is not owned, so the SDK
// must outlive the facades that use it.
void AdsMgr::SetSdk(IAdsSdk* sdk) { InstalledSdk() = sdk; }

AdsMgr::AdsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    IAdsSdk* sdk = InstalledSdk();
    if (!sdk) {
        // ownSdk_ is declared after dictAdsNetwork and would by default be destroyed first, which
        // is why the destructor clears the adapters explicitly.
        ownSdk_ = std::make_unique<HouseAds>(HouseAdsSettings::FromEnvironment());
        sdk = ownSdk_.get();
    }
    // The remote configuration is made after the adverts; until then its defaults hold.
    Admob::ConfigSource config = [gameMgr]() -> const ModelConfigGameServer& {
        static const ModelConfigGameServer defaults = ModelConfigGameServer::Defaults();
        // Checked on each call, so the adapter moves from the defaults to the remote values as
        // soon as remoteConfigMgr is set. The defaults are static because a reference to them is
        // returned.
        return gameMgr && gameMgr->remoteConfigMgr ? gameMgr->remoteConfigMgr->GetConfigPlatform() : defaults;
    };
    dictAdsNetwork[AdsNetwork::Admob] = std::make_unique<Admob>(*sdk, std::move(config), gameMgr);
}

AdsMgr::AdsMgr(IAdsSdk& sdk, Admob::ConfigSource config, engine::Component* host) {
    dictAdsNetwork[AdsNetwork::Admob] = std::make_unique<Admob>(sdk, std::move(config), host);
}

// Adapters go before the SDK they drive.
AdsMgr::~AdsMgr() { dictAdsNetwork.clear(); }

BaseAds* AdsMgr::Adapter(AdsNetwork network) const {
    const auto it = dictAdsNetwork.find(network);
    if (it != dictAdsNetwork.end()) return it->second.get();
    engine::LogError("ads: no adapter for the network " + std::string(EnumName(network)));
    return nullptr;
}

void AdsMgr::InitAds(AdsNetwork network) {
    if (BaseAds* ads = Adapter(network)) ads->Init();
}

void AdsMgr::RequestAds(AdsNetwork network, AdsType type, AdditionAdsType slot) {
    BaseAds* ads = Adapter(network);
    if (!ads) return;
    switch (type) {
        case AdsType::Banner: ads->RequestBanner(slot); break;
        case AdsType::Interstitial: ads->RequestInterstitial(slot); break;
        case AdsType::RewardVideo: ads->RequestRewardvideo(slot); break;
    }
}

void AdsMgr::ShowAds(AdsNetwork network, AdsType type, AdditionAdsType slot, Action callbackReward,
                     Action callinterClose) {
    BaseAds* ads = Adapter(network);
    if (!ads) return;
    // Only the callback that fits the type is passed on; the other is discarded, and a banner uses
    // neither.
    switch (type) {
        case AdsType::RewardVideo: ads->ShowRewardvideo(slot, std::move(callbackReward)); break;
        case AdsType::Interstitial: ads->ShowInterstitial(slot, std::move(callinterClose)); break;
        case AdsType::Banner: ads->ShowBanner(slot); break;
    }
}

bool AdsMgr::CheckAdsLoaded(AdsNetwork network, AdsType type, AdditionAdsType slot) const {
    const BaseAds* ads = Adapter(network);
    if (!ads) return false;
    switch (type) {
        case AdsType::Banner: return ads->IsBannerLoaded(slot);
        case AdsType::Interstitial: return ads->IsInterstitialLoaded(slot);
        case AdsType::RewardVideo: return ads->IsRewardVideoLoaded(slot);
    }
    return false;
}

void AdsMgr::HideBanner(AdsNetwork network, AdditionAdsType slot) {
    if (BaseAds* ads = Adapter(network)) ads->HideBanner(slot);
}

void AdsMgr::ReloadBanner(AdsNetwork /*network*/, AdditionAdsType /*slot*/) {}

}  // namespace TalvexFramework
