#include "engine/time/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
// Further behind than this, the loop stops trying to make the lost frames up.
constexpr double kMaxLag = 0.25;
}  // namespace

int FramePacer::rate() const {
    if (state_ != WindowState::Focused) return kBackgroundRate;
    int fps = target_ > 0 ? target_ : kDefaultRate;
    if (refresh_ > 0) fps = std::min(fps, refresh_);
    return std::max(fps, 1);
}

double FramePacer::EndFrame(double now) {
    // Deadlines move by whole intervals from the last one, so the rate holds on average even when a
    // sleep wakes a little late.
    next_ += interval();
    if (next_ > now) return next_ - now;
    if (now - next_ > kMaxLag) next_ = now;
    return 0.0;
}

}  // namespace engine
