// The local store's confirmation, as a phone's store shows its own purchase sheet: a canvas of its
// own above every screen layer (and above house adverts) that takes every touch beneath it, with
// the product, its price, Buy and Cancel. Timed on real time, so a paused game does not hold it.
// Whichever of Buy and Cancel comes first is the answer; the panel then shrinks away.
#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "services/LocalStoreProducts.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace TalvexFramework {

class LocalStoreOverlay : public engine::Component {
public:
    ENGINE_COMPONENT(LocalStoreOverlay)

    static constexpr int kSortingOrder = 32100;    // above the house adverts' 32000
    static constexpr float kCloseSeconds = 0.18f;

    // Builds the confirmation in the current world and shows it.
    static LocalStoreOverlay* Open(const LocalStoreProduct& product, std::function<void()> onBuy,
                                   std::function<void()> onCancel);

    // What the buttons do; only the first answer counts.
    void Buy();
    void Cancel();
    bool answered() const { return answered_; }
    // Forgets both answers (their receiver is going away).
    void Detach() { onBuy_ = {}, onCancel_ = {}; }

private:
    void Build(const LocalStoreProduct& product);
    void Answer(std::function<void()>& chosen);

    std::function<void()> onBuy_, onCancel_;
    bool answered_ = false;
    engine::Node* panel_ = nullptr;
    engine::Image* backdrop_ = nullptr;
};

}  // namespace TalvexFramework
