/*
 * Loads, keeps and shows interstitials, rewarded videos and banners through the SDK interface,
 * gated by flags of the server config. SDK notices are posted to a shared inbox, which a coroutine
 * started by Init empties once a frame; the earned notice sets a flag instead, read in the same
 * pass. A full screen ad is requested, stored under its slot when loaded, shown, and after closing
 * destroyed and requested anew, while failures schedule a later try. Init must come first, as
 * requests before it do nothing.
 */
#include "services/Admob.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/TimeMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "services/AdsConfig.h"
#include "services/ModelConfigGameServer.h"

namespace TalvexFramework {

// Where SDK notices wait for the main thread. Callbacks hold it weakly: notices that arrive after
// the adapter is gone are dropped.
struct Admob::Inbox {
    // Guards the three fields below.
    std::mutex mutex;
    std::vector<Action> actions;
    uint64_t shownVideo = 0;  // the rewarded video on screen; earned notices of others are stale
    bool closed = false;      // the adapter is going away

    void Post(Action a) {
        std::lock_guard lock(mutex);
        if (!closed) actions.push_back(std::move(a));
    }
    // Runs `fn` under the lock unless the adapter is going away (notices off the main thread).
    template <class F>
    void IfOpen(F&& fn) {
        // The mutex is not recursive, so fn must not call Post, Take or IfOpen.
        std::lock_guard lock(mutex);
        if (!closed) fn();
    }
    // Empties the list in one swap, so the actions run outside the lock and may post new ones,
    // which wait for the next Take.
    std::vector<Action> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(actions, {});
    }
};

namespace {

// Any value but 1 counts as off, 2 included.
bool IsOn(int flag) { return flag == 1; }

}  // namespace

Admob::Admob(IAdsSdk& sdk, ConfigSource config, engine::Component* host)
    : sdk_(sdk), config_(std::move(config)), host_(host), inbox_(std::make_shared<Inbox>()) {}

Admob::~Admob() {
    // Taking the lock waits for a notice being handled on another thread; later ones find the
    // inbox closed and leave the adapter alone.
    inbox_->IfOpen([this] { inbox_->closed = true; });
    dispatcher_.Stop();
    for (auto& [key, handle] : pending_) handle.Stop();
    for (auto* ads : {&interstitials, &rewardedVideos, &bannerViews})
        for (auto& [slot, ad] : *ads) sdk_.Destroy(ad);
}

// Doubles per failure up to a cap: attempt 1 gives 2 s, attempt 2 gives 4 s, attempt 6 and above
// 64 s.
float Admob::RetryDelay(uint32_t attempt) { return static_cast<float>(1u << std::min<uint32_t>(6, attempt)); }

const ModelConfigGameServer& Admob::Config() const { return config_(); }

engine::RoutineHandle Admob::Start(engine::Routine routine) {
    return engine::World::Current().scheduler().Start(std::move(routine), host_);
}

void Admob::Init() {
    if (initialized_) return;
    initialized_ = true;
    adsNetwork = AdsNetwork::Admob;
    engine::LogInfo("ads: starting the advert network (application id " +
                    std::string(AdsConfig::AppId(AdsNetwork::Admob).empty() ? "not set" : "set") + ")");
    std::weak_ptr<Inbox> inbox = inbox_;
    // The first loads wait for the SDK's answer. One that comes at once stays in the inbox until
    // the dispatcher runs.
    sdk_.Initialize([inbox, this] {
        if (auto in = inbox.lock()) in->Post([this] {
            RequestInterstitial(AdditionAdsType::General);
            RequestRewardvideo(AdditionAdsType::General);
        });
    });
    dispatcher_ = Start(ieDispatch());
}

engine::Routine Admob::ieDispatch() {
    for (;;) {
        DispatchNotices();
        co_await engine::NextFrame();
    }
}

void Admob::DispatchNotices() {
    for (Action& a : inbox_->Take()) a();
    if (isEarnRewarded.exchange(false)) {
        // Taken before it runs: one reward per video, whatever the SDK reports afterwards.
        Action reward = std::exchange(callbackRewardvideoDone, nullptr);
        if (reward) reward();
    }
}

std::map<AdditionAdsType, AdHandle>& Admob::Loaded(AdsType kind) {
    return kind == AdsType::Interstitial ? interstitials : rewardedVideos;
}

// The counter is shared by all slots of a kind, so failures of one slot lengthen the wait of
// another.
uint32_t& Admob::RetryAttempt(AdsType kind) {
    return kind == AdsType::Interstitial ? interstitialRetryAttempt : rewardedRetryAttempt;
}

void Admob::RequestInterstitial(AdditionAdsType slot) {
    if (!IsOn(Config().admob_show_inter)) return;
    RequestFullScreen(AdsType::Interstitial, slot);
}

void Admob::RequestRewardvideo(AdditionAdsType slot) {
    if (!IsOn(Config().admob_show_reward)) return;
    RequestFullScreen(AdsType::RewardVideo, slot);
}

void Admob::RequestFullScreen(AdsType kind, AdditionAdsType slot) {
    if (!initialized_) return;  // nothing loads before the network is started
    const Key key{kind, slot};
    // Drops a retry still waiting, so a slot never has two requests scheduled.
    if (auto it = pending_.find(key); it != pending_.end()) {
        it->second.Stop();
        pending_.erase(it);
    }
    auto& loaded = Loaded(kind);
    // The stored ad goes before its successor arrives, so the slot is empty until the load
    // succeeds.
    if (auto it = loaded.find(slot); it != loaded.end()) {
        sdk_.Destroy(it->second);
        loaded.erase(it);
    }
    // Numbers the requests of this kind and slot. If request 2 starts while 1 is loading, the
    // answer carrying 1 no longer matches and is dropped.
    const uint64_t ticket = ++tickets_[key];
    AdLoadRequest request;
    request.kind = kind;
    // The unit is looked up for General whatever the slot, so slots differ only in bookkeeping
    // here.
    request.unitId = AdsConfig::UnitId(AdsNetwork::Admob, kind, AdditionAdsType::General);
    request.keywords = {kKeyword};
    std::weak_ptr<Inbox> inbox = inbox_;
    // The result is acted on in a later frame even when the SDK answers at once: a provider that
    // keeps answering "nothing" can never make a loop inside one frame.
    sdk_.Load(request, [inbox, this, kind, slot, ticket](AdLoadResult result, AdHandle ad) {
        if (auto in = inbox.lock())
            in->Post([this, kind, slot, ticket, result, ad] { OnLoadResult(kind, slot, ticket, result, ad); });
    });
}

void Admob::OnLoadResult(AdsType kind, AdditionAdsType slot, uint64_t ticket, AdLoadResult result, AdHandle ad) {
    if (tickets_[{kind, slot}] != ticket) {  // a newer request replaced this one
        // The late ad was never stored, so this is the place to free it.
        if (result == AdLoadResult::Loaded) sdk_.Destroy(ad);
        return;
    }
    const char* what = kind == AdsType::Interstitial ? "interstitial" : "rewarded video";
    switch (result) {
        case AdLoadResult::Error: {
            // Counted before the delay is computed, so the first failure waits 2 s, not 1.
            const float delay = RetryDelay(++RetryAttempt(kind));
            engine::LogInfo(std::string("ads: ") + what + " failed to load, next try in " +
                            std::to_string(static_cast<int>(delay)) + " s");
            RequestLater(kind, slot, delay);
            break;
        }
        // An empty answer waits a fixed time and leaves the failure counter as it is.
        case AdLoadResult::NoFill:
            RequestLater(kind, slot, kNoFillRetryDelay);
            break;
        case AdLoadResult::Loaded:
            RetryAttempt(kind) = 0;
            Loaded(kind)[slot] = ad;
            break;
    }
}

void Admob::RequestLater(AdsType kind, AdditionAdsType slot, float seconds) {
    pending_[{kind, slot}] = Start(ieRequestAfter(kind, slot, seconds));
}

engine::Routine Admob::ieRequestAfter(AdsType kind, AdditionAdsType slot, float seconds) {
    co_await engine::Seconds(seconds);
    // The entry must go before the new request, which would otherwise find it and stop the
    // coroutine it is running in.
    pending_.erase({kind, slot});
    if (kind == AdsType::Interstitial)
        RequestInterstitial(slot);
    else
        RequestRewardvideo(slot);
}

void Admob::OnClosed(AdsType kind, AdditionAdsType slot, AdHandle ad) {
    auto& loaded = Loaded(kind);
    // A newer request may have replaced the ad while it was on screen; then the stored one is not
    // the one that closed.
    if (auto it = loaded.find(slot); it != loaded.end() && it->second == ad) {
        sdk_.Destroy(ad);
        loaded.erase(it);
    }
    if (kind == AdsType::Interstitial) {
        // Taken out before the call, so it runs once and may itself set a new callback.
        if (Action close = std::exchange(callbackInterstitialClose, nullptr)) close();
        RequestInterstitial(slot);
    } else {
        RequestRewardvideo(slot);
    }
}

// The callback runs only after an ad was shown and closed; the early returns do not call it.
void Admob::ShowInterstitial(AdditionAdsType slot, Action callbackInterClose) {
    const ModelConfigGameServer& config = Config();
    if (!IsOn(config.admob_show_inter)) return;
    const double now = engine::Time::timeAsDouble();
    // With inter_delay 30 and the last ad at 100, a call at 129 returns and one at 130 goes on.
    if (now - static_cast<double>(TimeMgr::lastTimeShowInter) < config.inter_delay) return;
    if (!IsInterstitialLoaded(slot)) {
        callbackInterstitialClose = nullptr;
        return;
    }
    TimeMgr::lastTimeShowInter = static_cast<float>(now);
    callbackInterstitialClose = std::move(callbackInterClose);
    const AdHandle ad = interstitials[slot];
    std::weak_ptr<Inbox> inbox = inbox_;
    AdShowNotices notices;
    notices.onClosed = [inbox, this, slot, ad] {
        if (auto in = inbox.lock()) in->Post([this, slot, ad] { OnClosed(AdsType::Interstitial, slot, ad); });
    };
    sdk_.Show(ad, std::move(notices));
}

void Admob::ShowRewardvideo(AdditionAdsType slot, Action callbackrewardDone) {
    if (!IsOn(Config().admob_show_reward)) return;
    callbackRewardvideoDone = std::move(callbackrewardDone);
    if (!IsRewardVideoLoaded(slot)) {
        callbackRewardvideoDone = nullptr;
        engine::LogInfo("Rewarded ad is not ready yet");
        return;
    }
    const AdHandle ad = rewardedVideos[slot];
    uint64_t show = 0;
    // A new number makes earned notices of earlier videos stale: once this is 2, a notice carrying
    // 1 is ignored.
    inbox_->IfOpen([&] { show = ++inbox_->shownVideo; });
    std::weak_ptr<Inbox> inbox = inbox_;
    AdShowNotices notices;
    notices.onEarned = [inbox, this, show] {
        // The only notice taken off the main thread: a flag the dispatcher reads each frame.
        if (auto in = inbox.lock())
            in->IfOpen([&] {
                // Checked under the inbox lock, which the destructor also takes, so the adapter
                // still exists when the flag is set.
                if (in->shownVideo == show) isEarnRewarded = true;
            });
    };
    notices.onClosed = [inbox, this, slot, ad] {
        if (auto in = inbox.lock()) in->Post([this, slot, ad] { OnClosed(AdsType::RewardVideo, slot, ad); });
    };
    TimeMgr::lastTimeShowReward = engine::Time::time();
    sdk_.Show(ad, std::move(notices));
}

void Admob::RequestBanner(AdditionAdsType slot) {
    if (!IsOn(Config().admob_show_banner) || !initialized_) return;
    if (auto it = bannerViews.find(slot); it != bannerViews.end()) {
        sdk_.Destroy(it->second);
        bannerViews.erase(it);
    }
    // The new view counts as not loaded until its own notice arrives.
    bannerLoaded.erase(slot);
    // Other slots only lose their old banner; none is created for them.
    if (slot != AdditionAdsType::General) return;
    std::weak_ptr<Inbox> inbox = inbox_;
    // The callback is built before the handle is known, so it reads it through this shared value,
    // filled in before the posted action runs.
    auto view = std::make_shared<AdHandle>(0);
    const AdHandle banner =
        sdk_.CreateBanner(AdsConfig::UnitId(AdsNetwork::Admob, AdsType::Banner, slot), [inbox, this, slot, view] {
            if (auto in = inbox.lock())
                in->Post([this, slot, view] {
                    // A notice from a banner replaced meanwhile fails this comparison.
                    if (auto it = bannerViews.find(slot); it != bannerViews.end() && it->second == *view)
                        bannerLoaded[slot] = true;
                });
        });
    *view = banner;
    bannerViews[slot] = banner;
}

void Admob::ShowBanner(AdditionAdsType slot) {
    if (!IsOn(Config().admob_show_banner) || !IsBannerLoaded(slot)) return;
    if (auto it = bannerViews.find(slot); it != bannerViews.end()) sdk_.ShowBanner(it->second);
}

// Does not ask the config flag, so a visible banner can still be hidden after banners are switched
// off.
void Admob::HideBanner(AdditionAdsType slot) {
    if (!IsBannerLoaded(slot)) return;
    if (auto it = bannerViews.find(slot); it != bannerViews.end()) sdk_.HideBanner(it->second);
}

bool Admob::IsBannerLoaded(AdditionAdsType slot) const {
    const auto it = bannerLoaded.find(slot);
    return it != bannerLoaded.end() && it->second && bannerViews.count(slot);
}

bool Admob::IsInterstitialLoaded(AdditionAdsType slot) const {
    const auto it = interstitials.find(slot);
    // The SDK is asked on each call, so an ad that is held but can no longer be shown counts as
    // not loaded.
    return it != interstitials.end() && sdk_.CanShow(it->second);
}

bool Admob::IsRewardVideoLoaded(AdditionAdsType slot) const {
    const auto it = rewardedVideos.find(slot);
    return it != rewardedVideos.end() && sdk_.CanShow(it->second);
}

}  // namespace TalvexFramework
