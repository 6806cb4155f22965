// Whether the device has a network connection at all. The game waits for one before it starts the
// store and advert services; tests swap in FakeReachability to play "offline, then online".
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability Reachability() const = 0;
    bool IsReachable() const { return Reachability() != NetworkReachability::NotReachable; }

    // The process-wide answer the game asks; until one is installed it is the desktop check.
    static IReachability& Default();
    static void SetDefault(IReachability* source);  // nullptr restores the desktop check
};

// Desktop: reachable when some network interface other than loopback is up and running.
class DesktopReachability final : public IReachability {
public:
    NetworkReachability Reachability() const override;
};

// Answers what a test tells it, and counts how often it was asked.
class FakeReachability final : public IReachability {
public:
    explicit FakeReachability(bool reachable = true) : reachable_(reachable) {}
    NetworkReachability Reachability() const override {
        ++queries_;
        return reachable_ ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
    }
    void SetReachable(bool reachable) { reachable_ = reachable; }
    int queries() const { return queries_; }

private:
    bool reachable_;
    mutable int queries_ = 0;
};

}  // namespace engine
