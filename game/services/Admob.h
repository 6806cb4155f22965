// The advert adapter in use: drives an advertising SDK (IAdsSdk) under the configuration's switches.
//   - Interstitials and rewarded videos are loaded after Init and again after each one closes.
//   - A failed load is retried after 2, 4, 8, 16, 32, then 64 s of game time; a load that found no
//     advert (and no error) is retried one second later, never in the same frame.
//   - Interstitials are spaced by the configuration's inter_delay; rewarded videos are not.
//   - Every SDK notice, from whatever thread, is acted on in the main thread's frame loop: the earned
//     reward through isEarnRewarded, everything else through a queue the dispatcher drains.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/time/Routine.h"
#include "services/AdsSdk.h"
#include "services/BaseAds.h"
#include "services/ModelConfigGameServer.h"

namespace engine {
class Component;
}

namespace TalvexFramework {


class Admob : public BaseAds {
public:
    // Where the switches are read from, on every use (the remote configuration may change).
    using ConfigSource = std::function<const ModelConfigGameServer&()>;
    // `host` owns the adapter's routines (the root); null runs them on the world itself.
    Admob(IAdsSdk& sdk, ConfigSource config, engine::Component* host = nullptr);
    ~Admob() override;
    Admob(const Admob&) = delete;
    Admob& operator=(const Admob&) = delete;

    std::map<AdditionAdsType, AdHandle> bannerViews;
    std::map<AdditionAdsType, AdHandle> interstitials;
    std::map<AdditionAdsType, AdHandle> rewardedVideos;
    std::map<AdditionAdsType, bool> bannerLoaded;
    uint32_t interstitialRetryAttempt = 0;  // consecutive failed loads
    uint32_t rewardedRetryAttempt = 0;

    // Seconds before the next try after `attempt` failed loads in a row: 2^min(6, attempt).
    static float RetryDelay(uint32_t attempt);
    // Seconds before the next try after a load that found nothing to show.
    static constexpr float kNoFillRetryDelay = 1.f;
    // The keyword every load request carries.
    static constexpr const char* kKeyword = "game";

    void Init() override;
    void RequestBanner(AdditionAdsType slot) override;
    void RequestInterstitial(AdditionAdsType slot) override;
    void RequestRewardvideo(AdditionAdsType slot) override;
    void ShowBanner(AdditionAdsType slot) override;
    void HideBanner(AdditionAdsType slot) override;
    void ShowInterstitial(AdditionAdsType slot, Action callbackInterClose) override;
    void ShowRewardvideo(AdditionAdsType slot, Action callbackrewardDone) override;
    bool IsBannerLoaded(AdditionAdsType slot) const override;
    bool IsInterstitialLoaded(AdditionAdsType slot) const override;
    bool IsRewardVideoLoaded(AdditionAdsType slot) const override;

    bool isInitialized() const { return initialized_; }

private:
    struct Inbox;
    using Key = std::pair<AdsType, AdditionAdsType>;

    const ModelConfigGameServer& Config() const;
    void RequestFullScreen(AdsType kind, AdditionAdsType slot);
    void OnLoadResult(AdsType kind, AdditionAdsType slot, uint64_t ticket, AdLoadResult result, AdHandle ad);
    void RequestLater(AdsType kind, AdditionAdsType slot, float seconds);
    void OnClosed(AdsType kind, AdditionAdsType slot, AdHandle ad);
    void DispatchNotices();
    std::map<AdditionAdsType, AdHandle>& Loaded(AdsType kind);
    uint32_t& RetryAttempt(AdsType kind);
    engine::RoutineHandle Start(engine::Routine routine);
    engine::Routine ieDispatch();
    engine::Routine ieRequestAfter(AdsType kind, AdditionAdsType slot, float seconds);

    IAdsSdk& sdk_;
    ConfigSource config_;
    engine::Component* host_;
    std::shared_ptr<Inbox> inbox_;
    std::map<Key, uint64_t> tickets_;  // the load whose result still counts, per kind and slot
    std::map<Key, engine::RoutineHandle> pending_;  // a request waiting for its retry time
    engine::RoutineHandle dispatcher_;
    bool initialized_ = false;
};

}  // namespace TalvexFramework
