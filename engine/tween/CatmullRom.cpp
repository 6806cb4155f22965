/*
 * Turns control points into a sampled curve and measures or walks the result by distance. The
 * sampled points feed the distance table, and the lookup needs both, with one distance per sample.
 */
#include "engine/tween/CatmullRom.h"

#include <glm/geometric.hpp>

namespace engine {

std::vector<glm::vec3> SampleCatmullRom(const std::vector<glm::vec3>& p, int perSegment) {
    if (p.size() < 2 || perSegment < 1) return p;
    const size_t n = p.size();
    std::vector<glm::vec3> out;
    out.reserve((n - 1) * static_cast<size_t>(perSegment) + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first and last segments lack an outer neighbour, so the end point stands in for it.
        const glm::vec3& p0 = p[i == 0 ? 0 : i - 1];
        const glm::vec3& p1 = p[i];
        const glm::vec3& p2 = p[i + 1];
        const glm::vec3& p3 = p[i + 2 < n ? i + 2 : n - 1];
        // At t = 0 the formula gives p1, so each segment starts on its input point. t stops short
        // of 1 (0.9 for 10 samples), which keeps joints from appearing twice.
        for (int k = 0; k < perSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(perSegment);
            const float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                                  (3.f * p1 - p0 - 3.f * p2 + p3) * t3));
        }
    }
    // No segment emits its own end, so the last point is added here.
    out.push_back(p.back());
    return out;
}

float PolylineLength(const std::vector<glm::vec3>& s) {
    float len = 0.f;
    for (size_t i = 1; i < s.size(); ++i) len += glm::distance(s[i - 1], s[i]);
    return len;
}

std::vector<float> PolylineDistances(const std::vector<glm::vec3>& s) {
    std::vector<float> d(s.size(), 0.f);
    for (size_t i = 1; i < s.size(); ++i) d[i] = d[i - 1] + glm::distance(s[i - 1], s[i]);
    return d;
}

glm::vec3 PolylinePointAt(const std::vector<glm::vec3>& s, const std::vector<float>& d, float distance, int* hint) {
    if (s.empty()) return glm::vec3(0.f);
    if (s.size() == 1 || d.size() != s.size() || distance <= 0.f) return s.front();
    if (distance >= d.back()) return s.back();
    int i = hint ? *hint : 0;
    const int last = static_cast<int>(s.size()) - 2;
    // The search only moves forward, so a stale hint or one past the distance restarts at 0.
    if (i < 0 || i > last || d[i] > distance) i = 0;
    while (i < last && d[i + 1] < distance) ++i;
    if (hint) *hint = i;
    const float seg = d[i + 1] - d[i];
    // With distances 0, 2, 5 and distance 3, i is 1 and f is (3 - 2) / 3. Coincident samples give
    // seg 0, which must not divide.
    const float f = seg > 0.f ? (distance - d[i]) / seg : 0.f;
    return s[i] + (s[i + 1] - s[i]) * f;
}

}  // namespace engine
