// The network test the game's service start waits on, on the desktop: when every purchase and
// advert provider of the run is a local one (the local store, the house adverts) there is nothing
// to reach, so it answers reachable at once and an offline desktop still gets its prices and
// adverts; otherwise it asks the device's network test.
#pragma once
#include <functional>

#include "engine/platform/Reachability.h"

namespace TalvexFramework {

class ServiceReachability final : public engine::IReachability {
public:
    ServiceReachability(const engine::IReachability& network, std::function<bool()> everyProviderLocal)
        : network_(network), everyProviderLocal_(std::move(everyProviderLocal)) {}

    engine::NetworkReachability Reachability() const override {
        if (everyProviderLocal_ && everyProviderLocal_()) return engine::NetworkReachability::ReachableViaLocalArea;
        return network_.Reachability();
    }

private:
    const engine::IReachability& network_;
    std::function<bool()> everyProviderLocal_;
};

}  // namespace TalvexFramework
