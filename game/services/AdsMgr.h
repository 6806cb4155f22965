// Adverts: interstitials between battles and rewarded videos for free rewards.
// Screens only ever ask through this facade. Until an advert network is plugged in,
// no advert is ever loaded: every rewarded placement shows its "not available" text
// and nothing is ever granted without a video.
#pragma once
#include <functional>

#include "core/Enums.h"

namespace TalvexFramework {

class GameMgr;

class AdsMgr {
public:
    using Action = std::function<void()>;

    explicit AdsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    // Starts the advert network; the root calls it once a network connection appears.
    void InitAds(AdsNetwork /*network*/) {}
    void RequestAds(AdsNetwork /*network*/, AdsType /*type*/, AdditionAdsType /*slot*/) {}
    // Rewarded video: callbackReward runs once, on the main thread, when the video was watched
    // to the end. Interstitial: callinterClose runs when it closes.
    void ShowAds(AdsNetwork /*network*/, AdsType /*type*/, AdditionAdsType /*slot*/,
                 Action /*callbackReward*/, Action /*callinterClose*/) {}
    bool CheckAdsLoaded(AdsNetwork /*network*/, AdsType /*type*/, AdditionAdsType /*slot*/) const {
        return false;
    }
    void HideBanner(AdsNetwork /*network*/, AdditionAdsType /*slot*/) {}
    void ReloadBanner(AdsNetwork /*network*/, AdditionAdsType /*slot*/) {}
};

}  // namespace TalvexFramework
