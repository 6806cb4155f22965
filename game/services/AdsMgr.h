// Adverts: interstitials between battles and rewarded videos for free rewards. Screens only ever ask
// through this facade, which routes each call to the network's adapter (one entry: Admob). On the
// desktop the adapter drives the house-advert provider, unless a test installs its own SDK.
//
//   if (!ads.CheckAdsLoaded(AdsNetwork::Admob, AdsType::RewardVideo, AdditionAdsType::General))
//       ShowPopupText("Video not available");
//   else
//       ads.ShowAds(AdsNetwork::Admob, AdsType::RewardVideo, AdditionAdsType::General, grant, nullptr);
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "core/Enums.h"
#include "services/Admob.h"
#include "services/BaseAds.h"

namespace engine {
class Component;
}

namespace TalvexFramework {

class GameMgr;
class IAdsSdk;

class AdsMgr {
public:
    using Action = std::function<void()>;

    // The root's facade: the adapter reads the root's remote configuration and runs its routines
    // on the root; the SDK is the one installed with SetSdk, else the house-advert provider.
    explicit AdsMgr(GameMgr* gameMgr);
    // A facade on its own (tests, tools): this SDK, these switches, routines on `host` (or the world).
    AdsMgr(IAdsSdk& sdk, Admob::ConfigSource config, engine::Component* host = nullptr);
    ~AdsMgr();
    AdsMgr(const AdsMgr&) = delete;
    AdsMgr& operator=(const AdsMgr&) = delete;

    GameMgr* gameMgr = nullptr;
    std::map<AdsNetwork, std::unique_ptr<BaseAds>> dictAdsNetwork;

    // The SDK later root facades use; nullptr goes back to the house-advert provider.
    static void SetSdk(IAdsSdk* sdk);

    // Starts the advert network; the root calls it once a network connection appears.
    void InitAds(AdsNetwork network);
    void RequestAds(AdsNetwork network, AdsType type, AdditionAdsType slot);
    // Rewarded video: callbackReward runs once, on the main thread, in the frame after the video was
    // watched to the end; never when it was closed early. Interstitial: callinterClose runs when it
    // closes (not at all when spacing or a missing advert keeps it from showing). Banner: shown if loaded.
    void ShowAds(AdsNetwork network, AdsType type, AdditionAdsType slot, Action callbackReward, Action callinterClose);
    bool CheckAdsLoaded(AdsNetwork network, AdsType type, AdditionAdsType slot) const;
    void HideBanner(AdsNetwork network, AdditionAdsType slot);
    // Does nothing: banners are never reloaded.
    void ReloadBanner(AdsNetwork network, AdditionAdsType slot);

private:
    BaseAds* Adapter(AdsNetwork network) const;

    std::unique_ptr<IAdsSdk> ownSdk_;
};

}  // namespace TalvexFramework
