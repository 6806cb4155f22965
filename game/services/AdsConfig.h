// Advertising application and unit ids. They are the operator's settings, none is built in: each is
// read from the environment on first use (MORROWFEN_ADS_APP_ADMOB, MORROWFEN_ADS_UNIT_ADMOB_
// INTERSTITIAL_GENERAL, ..._REWARDVIDEO_GENERAL, ..._BANNER_GENERAL) unless set here first. An empty
// id is allowed: the house-advert provider needs none.
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "core/Enums.h"

namespace TalvexFramework {

struct AdsConfig {
    using Placement = std::tuple<AdsNetwork, AdsType, AdditionAdsType>;

    // Unit id of a placement. The adapters read the Android table on every platform.
    static std::map<Placement, std::string>& AdsKeyAndroid();
    static std::map<Placement, std::string>& AdsKeyIOS();
    static std::string UnitId(AdsNetwork network, AdsType kind, AdditionAdsType slot);
    static std::string AppId(AdsNetwork network);
    static void SetAppId(AdsNetwork network, std::string id);

    // The environment variable of a placement's id, e.g. MORROWFEN_ADS_UNIT_ADMOB_BANNER_GENERAL.
    static std::string EnvName(const Placement& placement);
};

}  // namespace TalvexFramework
