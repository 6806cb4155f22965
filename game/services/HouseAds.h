// The desktop's advert provider: the game's own "house" adverts behind the same SDK contract a
// phone's advertising SDK fills, so the whole advert flow really runs. A load takes `latency`
// seconds of real time and then fails (errorRate), finds nothing (1 - fillRate of the rest) or
// readies a creative; showing opens a full-screen overlay above every layer (HouseAdOverlay).
// Banners load the same way and are never drawn (the game never shows one).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "services/AdsSdk.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

struct HouseAdsSettings {
    float fillRate = 0.9f;    // share of error-free loads that find an advert
    float errorRate = 0.05f;  // share of loads that fail
    float latency = 1.5f;     // seconds of real time a load takes
    uint64_t seed = 20240517; // the provider's own randomness, apart from the game's

    // MORROWFEN_HOUSE_ADS_FILL_RATE, _ERROR_RATE (0..1), _LATENCY (0..60 s) and _SEED; a value that
    // does not read is logged and the default kept.
    static HouseAdsSettings FromEnvironment();
};

class HouseAds final : public IAdsSdk {
public:
    explicit HouseAds(HouseAdsSettings settings = {});
    ~HouseAds() override;

    void Initialize(std::function<void()> onInitialized) override;
    void Load(const AdLoadRequest& request, std::function<void(AdLoadResult, AdHandle)> onResult) override;
    bool CanShow(AdHandle ad) const override;
    void Show(AdHandle ad, AdShowNotices notices) override;
    void Destroy(AdHandle ad) override;
    AdHandle CreateBanner(const std::string& unitId, std::function<void()> onLoaded) override;
    void ShowBanner(AdHandle banner) override;
    void HideBanner(AdHandle banner) override;

    const HouseAdsSettings& settings() const { return settings_; }
    // The overlay on screen, if any (tests and screenshots look at it).
    engine::Node* overlay() const { return overlay_.Get(); }
    bool bannerVisible(AdHandle banner) const;

private:
    struct Advert {
        AdsType kind = AdsType::Interstitial;
        int creative = 0;
        bool ready = false;    // loaded and not yet shown
        bool visible = false;  // banners
        engine::RoutineHandle loading;
    };
    AdLoadResult Roll();
    engine::Routine ieLoad(AdHandle ad, std::function<void(AdLoadResult, AdHandle)> onResult);

    HouseAdsSettings settings_;
    engine::Random random_;
    std::map<AdHandle, Advert> adverts_;
    AdHandle next_ = 1;
    engine::Weak<engine::Node> overlay_;
};

}  // namespace TalvexFramework
