/*
 * Drives the loading cover's bar and label from enable to disable. Enabling runs the entry
 * callback and then starts a per-frame routine; disabling shows 100% before running the exit
 * callback. Both go through ShowProgress, which clamps the value and skips a missing bar or label.
 */
#include "core/LoadingMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TalvexFramework {

void LoadingMgr::Awake() {
    if (engine::Node* fill = node()->FindTransformRecursive("imgFill")) bar_ = fill->GetComponent<engine::Image>();
    if (engine::Node* label = node()->FindTransformRecursive("txt_progress")) label_ = label->GetComponent<engine::Text>();
}

void LoadingMgr::OnEnable() {
    if (targetSceneName.empty()) targetSceneName = "Home";
    if (actionInScene) actionInScene();
    StartCoroutine(ieLoading());
}

void LoadingMgr::OnDisable() {
    ShowProgress(1.f);
    if (actionOutScene) actionOutScene();
}

void LoadingMgr::ShowProgress(float p) {
    progress_ = std::clamp(p, 0.f, 1.f);
    if (bar_) bar_->SetFillAmount(progress_);
    if (label_) label_->SetText("Loading " + std::to_string(static_cast<int>(std::nearbyint(progress_ * 100.f))) + "%");
}

// The loop has no end of its own and stops climbing at 99%. With the default times shownFor is
// max(0.6, 2.5) = 2.5, so after 1 second the label reads "Loading 40%".
engine::Routine LoadingMgr::ieLoading() {
    // The bar follows game time against the expected load; it never claims to be done before the
    // cover is taken away.
    const float shownFor = std::max(timeFakeLoading, expectedSeconds);
    float elapsed = 0.f;
    ShowProgress(0.f);
    while (true) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        ShowProgress(std::min(elapsed / shownFor, 0.99f));
    }
}

}  // namespace TalvexFramework
