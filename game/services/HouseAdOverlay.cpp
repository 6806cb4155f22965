/*
 * Runs one house advert from opening to its closed notice, as a component on a root node of its
 * own. Open stores the kind and the notices before it calls Build, since Build lays out a
 * different countdown and close button for each kind. After that Update drives everything from
 * elapsed_: the countdown text, the bar, the moment of earning and the right to close. Close sets
 * closed_, which freezes that clock, and starts the shrink; when the shrink ends, Finish destroys
 * the node and passes on the closed notice.
 */
#include "services/HouseAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectExtensions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ProviderOverlayParts.h"

namespace TalvexFramework {

namespace {

using engine::Color;
using engine::Image;
using engine::Node;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;

const Color kCream = engine::ColorFromHex("#fff1d6");

// Rounds up, so a started second still counts: 4.2 left reads "Reward in 5". The clamp keeps a
// frame that overshoots the end at 0 instead of a negative number.
std::string RewardCountdownText(float remaining) {
    const int seconds = static_cast<int>(std::ceil(std::max(0.f, remaining)));
    return "Reward in " + std::to_string(seconds);
}

}  // namespace

HouseAdOverlay* HouseAdOverlay::Open(Kind kind, const HouseAdCreative& creative, AdShowNotices notices) {
    Node* root = Node::Create("HouseAdOverlay");
    root->SetLayer(engine::Layers::UI);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    // Must come before Build, which reads kind_ to choose the layout.
    overlay->kind_ = kind;
    overlay->notices_ = std::move(notices);
    overlay->Build(creative);
    return overlay;
}

void HouseAdOverlay::Build(const HouseAdCreative& creative) {
    Node* root = node();
    // The backdrop takes every touch: nothing beneath the advert can be pressed while it is up.
    Node* blocker = engine::CreateUiNode("img_blocker", root, {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    // Kept in a member because Close hands it to the closing animation together with the panel.
    backdrop_ = overlay::AddImage(blocker, nullptr, Color(0.08f, 0.05f, 0.03f, 0.9f));
    backdrop_->SetRaycastTarget(true);

    Node* panel = panel_ = engine::CreateUiNode("tr_panel", root, {0, -10}, {1240, 740});
    overlay::AddImage(panel, "ui/panel", overlay::kWhite, Image::Type::Sliced);
    // Starts at 80 % and springs to full size; the tween is unscaled like the advert's clock, so
    // it also plays in a paused game.
    panel->SetLocalScale({0.8f, 0.8f, 1.f});
    engine::Tweens::Scale(panel, 1.f, 0.35f).SetEase(engine::Ease::OutBack).SetUnscaled();

    Node* tag = engine::CreateUiNode("tr_tag", panel, {-470, 330}, {240, 70});
    overlay::AddImage(tag, "ui/panel_header", overlay::kWhite, Image::Type::Sliced);
    overlay::AddLabel(tag, "txt_tag", "HOUSE AD", {0, 2}, {220, 60}, 34, overlay::kWhite, 3.f);

    Node* rays = engine::CreateUiNode("img_rays", panel, {-300, 0}, {620, 620});
    overlay::AddImage(rays, "UI/popup/rays", Color(1.f, 1.f, 1.f, 0.7f));
    // One full turn in 24 s is 15 degrees a second. Linear easing keeps the speed even where one
    // loop meets the next.
    engine::Tweens::LocalRotate(rays, {0, 0, -360}, 24.f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetUnscaled();
    Node* halo = engine::CreateUiNode("img_halo", panel, {-300, 0}, {520, 520});
    Color accent = engine::ColorFromHex(creative.accent);
    // Replaces whatever alpha the creative's colour carries, so each halo is equally see-through.
    accent.a = 0.55f;
    overlay::AddImage(halo, "ui/circle", accent);
    Node* art = engine::CreateUiNode("tr_art", halo, {0, 10}, {500, 490});
    // The layers share one position and size, so a picture split over several images lines up
    // again.
    for (std::string_view layer : creative.art) {
        Node* part = engine::CreateUiNode("img_art", art, {0, 0}, {500, 490});
        // Copied into a string because a string_view need not end in a null character, which
        // c_str() guarantees.
        overlay::AddImage(part, std::string(layer).c_str(), overlay::kWhite)->SetPreserveAspect(true);
    }
    // Swings between 0.92 and 1 for as long as the advert is up, 0.9 s each way, so a full breath
    // takes 1.8 s.
    art->SetLocalScale({0.92f, 0.92f, 1.f});
    engine::Tweens::Scale(art, 1.f, 0.9f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();

    overlay::AddLabel(panel, "txt_headline", creative.headline, {250, 120}, {640, 130}, 84, overlay::kWhite, 5.f);
    Text* line = overlay::AddLabel(panel, "txt_line", creative.line, {250, -40}, {600, 180}, 44, overlay::kInk);
    line->SetLineSpacing(0.95f);

    // Only this branch sets progress_. It stays null for an interstitial, and Update has to return
    // before touching it there.
    if (kind_ == Kind::Rewarded) {
        Node* bar = engine::CreateUiNode("tr_progress", panel, {250, -230}, {560, 56});
        overlay::AddImage(bar, "ui/bar_bg", overlay::kWhite, Image::Type::Sliced);
        Node* fill = engine::CreateUiNode("img_fill", bar, {0, 0}, {536, 34});
        progress_ = overlay::AddImage(fill, "ui/bar_fill", engine::ColorFromHex("#58c236"), Image::Type::Filled);
        progress_->SetFillMethod(Image::FillMethod::Horizontal);
        progress_->SetFillAmount(0.f);
        countdown_ = overlay::AddLabel(panel, "txt_countdown", RewardCountdownText(kRewardSeconds), {250, -300}, {560, 70}, 46,
                           overlay::kWhite, 4.f);
        overlay::AddImage(engine::CreateUiNode("img_video", panel, {-75, -230}, {76, 76}), "UI/popup/video", overlay::kWhite)->SetPreserveAspect(true);
    } else {
        // Starts at "3" and sits at the same corner offset as the close button, which takes its
        // place once the delay is over.
        countdown_ = overlay::AddLabel(root, "txt_countdown", std::to_string(static_cast<int>(kCloseDelay)), {-90, -90}, {110, 110},
                           60, kCream, 4.f);
        // Anchored to the top right corner, so the offset of -90, -90 counts inwards from there on
        // any screen shape.
        countdown_->node()->GetComponent<RectTransform>()->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    }

    closeButton_ = engine::CreateUiNode("bt_close", root, {-90, -90}, {120, 120}, {1.f, 1.f});
    overlay::AddImage(closeButton_, "UI/popup/close", overlay::kWhite)->SetRaycastTarget(true);
    auto* button = closeButton_->AddComponent<engine::Button>();
    button->pressedScale = 0.92f;
    button->onClick.AddListener([this] { Close(); });
    // A hidden button is also how Update knows that an interstitial's countdown is still running.
    if (kind_ == Kind::Interstitial)
        closeButton_->SetActive(false);
    else
        ShowCloseButton();
}

// Grows the button in from 30 %. Build calls it at once for a rewarded advert, Update once for an
// interstitial.
void HouseAdOverlay::ShowCloseButton() {
    closeButton_->SetActive(true);
    closeButton_->SetLocalScale({0.3f, 0.3f, 1.f});
    engine::Tweens::Scale(closeButton_, 1.f, 0.25f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

// A rewarded advert may be left from the first frame, at the price of the reward; an interstitial
// holds the player until 3 s have passed.
bool HouseAdOverlay::canClose() const { return kind_ == Kind::Rewarded || elapsed_ >= kCloseDelay; }

void HouseAdOverlay::Update() {
    // Once closing has begun time stands still, so a reward cannot be earned while the panel
    // shrinks.
    if (closed_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (kind_ == Kind::Interstitial) {
        // Checking the button as well makes the swap happen once; without it the pop-in would
        // restart every frame.
        if (elapsed_ >= kCloseDelay && !closeButton_->activeSelf()) {
            countdown_->node()->SetActive(false);
            ShowCloseButton();
        } else if (!closeButton_->activeSelf()) {
            // Rounded up like the reward text: at 0.5 s it shows 3, at 2.5 s it shows 1.
            countdown_->SetText(std::to_string(static_cast<int>(std::ceil(kCloseDelay - elapsed_))));
        }
        return;
    }
    progress_->SetFillAmount(elapsed_ / kRewardSeconds);
    if (!earned_) {
        countdown_->SetText(RewardCountdownText(kRewardSeconds - elapsed_));
        if (elapsed_ >= kRewardSeconds) {
            // Set before the notice goes out, so the reward is reported once and later frames take
            // the branch below.
            earned_ = true;
            countdown_->SetText("Reward earned!");
            if (notices_.onEarned) notices_.onEarned();
        }
    } else if (elapsed_ >= kRewardSeconds + kEarnedLinger) {
        // Reached at 5 + 0.8 = 5.8 s. Even after one very long frame the reward is announced first
        // and the advert closes on a later update.
        Close();
    }
}

// Does nothing while an interstitial's delay runs or when closing has already begun, so a second
// tap cannot start a second shrink.
void HouseAdOverlay::Close() {
    if (closed_ || !canClose()) return;
    closed_ = true;
    closeButton_->SetActive(false);
    overlay::PlayClose(panel_, backdrop_, kCloseSeconds, [this] { Finish(); });
}

// The overlay's node is given up before the receiver hears of it. After Detach the notice is empty
// and nothing is reported.
void HouseAdOverlay::Finish() {
    engine::World::Current().Destroy(node());
    if (auto onClosed = std::move(notices_.onClosed)) onClosed();
}

}  // namespace TalvexFramework
