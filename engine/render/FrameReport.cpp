/*
 * Gathers one wall time and one draw call count per frame and condenses them into a summary line,
 * for the whole run or from a given frame on. Add extends two vectors in step, so an index means
 * the same frame in both, and the frame numbers handed out are that index plus one. Mark finds the
 * report through a process-wide pointer, so its callers need no host.
 */
#include "engine/render/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
FrameReport*& Recording() {
    static FrameReport* r = nullptr;
    return r;
}
}  // namespace

void FrameReport::SetRecording(FrameReport* report) { Recording() = report; }

void FrameReport::Mark(const std::string& name) {
    // The running frame is not added yet: after 99 added frames the section starts at 100.
    if (FrameReport* r = Recording()) r->sections_.push_back({name, r->frames() + 1});
}

void FrameReport::Add(double seconds, int drawCalls) {
    seconds_.push_back(seconds);
    drawCalls_.push_back(drawCalls);
}

namespace {
// The value below which `q` of the sorted values lie (nearest rank).
template <class T>
T Rank(const std::vector<T>& sorted, double q) {
    const size_t n = sorted.size();
    const size_t k = static_cast<size_t>(std::ceil(q * static_cast<double>(n)));
    // Ten values and q = 0.95 give k = ceil(9.5) = 10, the largest. The clamp needs n > 0, which
    // Summarise ensures by returning early.
    return sorted[std::clamp<size_t>(k, 1, n) - 1];
}
}  // namespace

FrameReport::Summary FrameReport::Summarise(long first) const {
    Summary s;
    const size_t from = static_cast<size_t>(std::max(1L, first) - 1);
    if (from >= seconds_.size()) return s;
    std::vector<double> t(seconds_.begin() + static_cast<long>(from), seconds_.end());
    std::vector<int> calls(drawCalls_.begin() + static_cast<long>(from), drawCalls_.end());
    s.frames = static_cast<long>(t.size());
    const auto worst = std::max_element(t.begin(), t.end());
    s.worst = *worst;
    // Found before the sort, while t is still in frame order: first = 101 and the third value give
    // 100 + 2 + 1 = 103.
    s.worstFrame = static_cast<long>(from) + (worst - t.begin()) + 1;
    std::sort(t.begin(), t.end());
    s.median = Rank(t, 0.5);
    for (size_t i = from; i < seconds_.size(); ++i)
        if (seconds_[i] > 2.0 * s.median) s.slowFrames.push_back(static_cast<long>(i) + 1);
    s.p95 = Rank(t, 0.95);
    s.p99 = Rank(t, 0.99);
    std::sort(calls.begin(), calls.end());
    s.drawCallsMedian = Rank(calls, 0.5);
    s.drawCallsMax = calls.back();
    return s;
}

std::string FrameReport::Format(const Summary& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %ld: median %.2f ms, p95 %.2f ms, p99 %.2f ms, worst %.2f ms (frame %ld); "
                  "draw calls median %.0f, max %d",
                  s.frames, s.median * 1e3, s.p95 * 1e3, s.p99 * 1e3, s.worst * 1e3, s.worstFrame,
                  s.drawCallsMedian, s.drawCallsMax);
    std::string out = line;
    out += "; over 2x median:";
    if (s.slowFrames.empty()) out += " none";
    constexpr size_t kListed = 12;
    for (size_t i = 0; i < s.slowFrames.size() && i < kListed; ++i) out += " " + std::to_string(s.slowFrames[i]);
    if (s.slowFrames.size() > kListed) out += " and " + std::to_string(s.slowFrames.size() - kListed) + " more";
    return out;
}

}  // namespace engine
