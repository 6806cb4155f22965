// A list of callbacks (a button's click list, a toggle's value changed). Listeners are runtime
// state: a copied widget (Instantiate) starts with an empty list. Screens listen through
// Subscribe, whose token removes the listener when it is dropped (also after the widget is gone).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    ~Signal() { *alive_ = false; }

    // Adds a listener held by the returned token.
    [[nodiscard]] Subscription Subscribe(Fn fn) {
        const int id = AddListener(std::move(fn));
        std::weak_ptr<bool> alive = alive_;
        return Subscription([this, id, alive] {
            if (auto a = alive.lock(); a && *a) RemoveListener(id);
        });
    }

    int AddListener(Fn fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Calls a snapshot of the list, so listeners may add or remove listeners.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
