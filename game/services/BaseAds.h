// Base of the advert network adapters that AdsMgr routes to. The base does nothing: nothing loads,
// nothing shows and every ready check answers false, so a network without an SDK behind it is safe.
#pragma once
#include <atomic>
#include <functional>

#include "core/Enums.h"

namespace TalvexFramework {

class BaseAds {
public:
    using Action = std::function<void()>;
    virtual ~BaseAds() = default;

    // Run on the main thread when a rewarded video has earned its reward; cleared when it runs, so a
    // second earned notice for the same video grants nothing.
    Action callbackRewardvideoDone;
    // Run when an interstitial closes.
    Action callbackInterstitialClose;
    AdsNetwork adsNetwork = AdsNetwork::Admob;
    // Set from whatever thread the SDK reports an earned reward on; taken on the main thread.
    std::atomic<bool> isEarnRewarded{false};

    virtual void Init() {}
    virtual void RequestBanner(AdditionAdsType /*slot*/) {}
    virtual void RequestInterstitial(AdditionAdsType /*slot*/) {}
    virtual void RequestRewardvideo(AdditionAdsType /*slot*/) {}
    virtual void ShowBanner(AdditionAdsType /*slot*/) {}
    virtual void HideBanner(AdditionAdsType /*slot*/) {}
    virtual void ShowInterstitial(AdditionAdsType /*slot*/, Action callbackInterClose) {
        callbackInterstitialClose = std::move(callbackInterClose);
    }
    virtual void ShowRewardvideo(AdditionAdsType /*slot*/, Action callbackrewardDone) {
        callbackRewardvideoDone = std::move(callbackrewardDone);
    }
    virtual bool IsBannerLoaded(AdditionAdsType /*slot*/) const { return false; }
    virtual bool IsInterstitialLoaded(AdditionAdsType /*slot*/) const { return false; }
    virtual bool IsRewardVideoLoaded(AdditionAdsType /*slot*/) const { return false; }
};

}  // namespace TalvexFramework
