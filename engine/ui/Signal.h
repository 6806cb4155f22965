// A list of callbacks (a button's click list, a toggle's value changed). Listeners are runtime
// state: a copied widget (Instantiate) starts with an empty list.
#pragma once
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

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
};

}  // namespace engine
