// A connection to a list of callbacks (an event, a widget's signal), held as a token by whoever
// listens. Dropping or resetting the token removes the callback; if the list went away first, the
// token does nothing. A copied token is empty, so a copied component never shares a listener.
//
//   subs.Add(button->onClick.Subscribe([this] { Close(); }));   // SubscriptionList subs;
//   subs.Clear();                                              // every callback removed at once
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> release) : release_(std::move(release)) {}
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) {
        Reset();
        return *this;
    }
    Subscription(Subscription&& o) noexcept : release_(std::exchange(o.release_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            release_ = std::exchange(o.release_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto r = std::exchange(release_, nullptr)) r();
    }
    bool active() const { return static_cast<bool>(release_); }

private:
    std::function<void()> release_;
};

// Many tokens owned together: a screen's subscriptions, released when it hides or is destroyed.
class SubscriptionList {
public:
    SubscriptionList() = default;
    SubscriptionList(const SubscriptionList&) {}
    SubscriptionList& operator=(const SubscriptionList&) {
        Clear();
        return *this;
    }
    ~SubscriptionList() { Clear(); }

    void Add(Subscription s) { items_.push_back(std::move(s)); }
    SubscriptionList& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    // Releases the newest first, the reverse of the order they were made.
    void Clear() {
        while (!items_.empty()) {
            Subscription s = std::move(items_.back());
            items_.pop_back();
        }
    }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace engine
