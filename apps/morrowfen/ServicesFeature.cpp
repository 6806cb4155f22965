// The services of a run: the configuration host, the CA bundle of the HTTP client, the analytics
// collector, and `--ads-show KIND`, which shows one house advert over whatever is on screen
// (interstitial or rewarded) as soon as one is loaded, for looking at it and for screenshots.
#include <CLI/CLI.hpp>
#include <memory>

#include "AppContext.h"
#include "core/GameMgr.h"
#include "core/ServerConfig.h"
#include "engine/core/CliNumbers.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "services/AdsMgr.h"

namespace morrowfen_app {

AppFeature ServicesFeature() {
    struct State {
        std::string configHost;
        std::string adsShow;
        double adsShowAt = 3.0;
        bool asked = false;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext&) {
        app.add_option("--config-host", s->configHost,
                       "Host of the remote configuration files (https://...; default: $MORROWFEN_CONFIG_HOST, "
                       "none: nothing is fetched)");
        app.add_option("--ads-show", s->adsShow, "Show one advert once loaded: interstitial or rewarded")
            ->check(CLI::IsMember({"interstitial", "rewarded"}));
        app.add_option("--ads-show-at", s->adsShowAt, "Game seconds after the start before --ads-show asks")
            ->check(engine::FiniteNumber(0.0, 86400.0));
    };
    f.beforeWorld = [s](AppContext&) {
        if (!s->configHost.empty()) TalvexFramework::ServerConfig::SetConfigHost(s->configHost);
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (s->adsShow.empty() || s->asked || !ctx.root || !ctx.root->adsMgr) return;
        if (engine::Time::timeAsDouble() < s->adsShowAt) return;
        using namespace TalvexFramework;
        AdsMgr& ads = *ctx.root->adsMgr;
        ads.InitAds(AdsNetwork::Admob);  // once; the root may not have found a network yet
        const AdsType kind = s->adsShow == "rewarded" ? AdsType::RewardVideo : AdsType::Interstitial;
        if (!ads.CheckAdsLoaded(AdsNetwork::Admob, kind, AdditionAdsType::General)) return;
        s->asked = true;
        engine::LogInfo("ads: showing a " + s->adsShow + " advert");
        ads.ShowAds(AdsNetwork::Admob, kind, AdditionAdsType::General,
                    [] { engine::LogInfo("ads: reward earned"); }, [] { engine::LogInfo("ads: interstitial closed"); });
    };
    return f;
}

}  // namespace morrowfen_app
