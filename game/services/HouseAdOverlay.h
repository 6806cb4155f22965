// One house advert on screen: a canvas of its own above every screen layer that takes every touch
// beneath it. Timed on real time, so a paused game does not hold it.
//   Interstitial: the close button appears after kCloseDelay seconds.
//   Rewarded: a kRewardSeconds countdown; when it ends the reward is earned and the advert closes a
//   moment later. Closing it before the end earns nothing.
#pragma once
#include "engine/scene/Component.h"
#include "services/AdsSdk.h"
#include "services/HouseAdCreatives.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace TalvexFramework {

class HouseAdOverlay : public engine::Component {
public:
    ENGINE_COMPONENT(HouseAdOverlay)

    enum class Kind { Interstitial, Rewarded };
    static constexpr int kSortingOrder = 32000;   // above every layer of the screen framework
    static constexpr float kCloseDelay = 3.f;     // interstitial: seconds before it may be closed
    static constexpr float kRewardSeconds = 5.f;  // rewarded: seconds to watch
    static constexpr float kEarnedLinger = 0.8f;  // rewarded: seconds "Reward earned" stays up
    static constexpr float kCloseSeconds = 0.18f; // the advert shrinks away, then reports closed

    // Builds the overlay in the current world and shows it.
    static HouseAdOverlay* Open(Kind kind, const HouseAdCreative& creative, AdShowNotices notices);

    Kind kind() const { return kind_; }
    float elapsed() const { return elapsed_; }
    bool earned() const { return earned_; }
    bool canClose() const;
    // What a tap on the close button does: ends the advert (earning nothing if it is not over). It
    // shrinks away, still taking touches, and reports closed once gone from the screen.
    void Close();
    // Forgets the notices (their receiver is going away).
    void Detach() { notices_ = {}; }

    void Update() override;

private:
    void Build(const HouseAdCreative& creative);
    void ShowCloseButton();
    void Finish();

    Kind kind_ = Kind::Interstitial;
    AdShowNotices notices_;
    float elapsed_ = 0.f;
    bool earned_ = false, closed_ = false;
    engine::Node* panel_ = nullptr;
    engine::Image* backdrop_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Image* progress_ = nullptr;
};

}  // namespace TalvexFramework
