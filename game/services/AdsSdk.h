// The contract an advertising network's SDK fills for the adapters: initialisation with a completion
// notice, loading with a result, a ready check, showing with close and earned-reward notices, and
// banners. A phone build puts the platform SDK behind it; the desktop has the house-advert provider.
// Notices may arrive on any thread: the adapter hands them over to the main thread itself.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace TalvexFramework {

// One loaded advert of the SDK; 0 is none.
using AdHandle = uint64_t;

enum class AdLoadResult {
    Loaded,  // an advert is ready to show
    NoFill,  // the network had nothing to show, and said so without an error
    Error,   // the load failed
};

struct AdLoadRequest {
    AdsType kind = AdsType::Interstitial;  // Interstitial or RewardVideo
    std::string unitId;
    std::vector<std::string> keywords;
};

struct AdShowNotices {
    std::function<void()> onEarned;  // rewarded videos: the viewer earned the reward
    std::function<void()> onClosed;  // the advert left the screen
};

class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;

    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // Loads one full-screen advert. `onResult` comes once, later, with the advert's handle when Loaded.
    virtual void Load(const AdLoadRequest& request, std::function<void(AdLoadResult, AdHandle)> onResult) = 0;
    virtual bool CanShow(AdHandle ad) const = 0;
    virtual void Show(AdHandle ad, AdShowNotices notices) = 0;
    // Forgets an advert or a banner; its notices stop.
    virtual void Destroy(AdHandle ad) = 0;

    // A banner view at the bottom of the screen, full width; `onLoaded` comes when it has an advert.
    virtual AdHandle CreateBanner(const std::string& unitId, std::function<void()> onLoaded) = 0;
    virtual void ShowBanner(AdHandle banner) = 0;
    virtual void HideBanner(AdHandle banner) = 0;
};

}  // namespace TalvexFramework
