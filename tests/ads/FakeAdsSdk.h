// An advertising SDK the test drives by hand: it records every load, answers when told (optionally
// from another thread, as a phone SDK may), and hands out the notices of the advert it shows.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "services/AdsSdk.h"

namespace TalvexFramework {

class FakeAdsSdk final : public IAdsSdk {
public:
    struct LoadCall {
        AdLoadRequest request;
        double time;  // game time of the request
        std::function<void(AdLoadResult, AdHandle)> answer;
        bool answered = false;
    };

    // An answer given inside Load itself, the moment it is asked (none: the test answers later).
    std::function<AdLoadResult(const AdLoadRequest&)> answerAtOnce;

    std::vector<LoadCall> loads;
    std::vector<AdShowNotices> shown;
    std::set<AdHandle> ready;
    std::vector<std::string> banners;
    int initialized = 0;

    void Initialize(std::function<void()> onInitialized) override {
        ++initialized;
        onInitialized();
    }
    void Load(const AdLoadRequest& request, std::function<void(AdLoadResult, AdHandle)> onResult) override {
        loads.push_back({request, engine::Time::timeAsDouble(), std::move(onResult)});
        if (answerAtOnce) Answer(loads.size() - 1, answerAtOnce(request));
    }
    bool CanShow(AdHandle ad) const override { return ready.count(ad) > 0; }
    void Show(AdHandle ad, AdShowNotices notices) override {
        ready.erase(ad);
        shown.push_back(std::move(notices));
    }
    void Destroy(AdHandle ad) override { ready.erase(ad); }
    AdHandle CreateBanner(const std::string& unitId, std::function<void()> onLoaded) override {
        banners.push_back(unitId);
        onLoaded();
        return 1000 + banners.size();
    }
    void ShowBanner(AdHandle banner) override { visibleBanners.insert(banner); }
    void HideBanner(AdHandle banner) override { visibleBanners.erase(banner); }
    std::set<AdHandle> visibleBanners;

    // Answers load number `i`; a Loaded answer readies a new advert.
    void Answer(size_t i, AdLoadResult result) {
        LoadCall& call = loads.at(i);
        call.answered = true;
        AdHandle ad = 0;
        if (result == AdLoadResult::Loaded) ready.insert(ad = 100 + i);
        call.answer(result, ad);
    }
    // Answers the latest load of this kind.
    void AnswerLast(AdsType kind, AdLoadResult result) { Answer(LastOf(kind), result); }
    size_t LastOf(AdsType kind) const {
        for (size_t i = loads.size(); i-- > 0;)
            if (loads[i].request.kind == kind) return i;
        throw std::logic_error("no load of that kind");
    }
    int CountOf(AdsType kind) const {
        int n = 0;
        for (const auto& l : loads) n += l.request.kind == kind;
        return n;
    }
};

}  // namespace TalvexFramework
