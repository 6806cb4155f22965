// Catmull-Rom curves through points, sampled into a polyline, and walking a polyline by arc length.
// Path tweens use these; a caller can also sample a curve itself (to draw or check a path).
#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Uniform Catmull-Rom through every point (the end points are repeated as outer control points), with
// samplesPerSegment samples per segment: (points - 1) x samplesPerSegment + 1 samples, the first and
// last being the first and last point exactly. Fewer than two points give the points themselves.
std::vector<glm::vec3> SampleCatmullRom(const std::vector<glm::vec3>& points, int samplesPerSegment = 10);

// Total length of a polyline.
float PolylineLength(const std::vector<glm::vec3>& samples);

// Distance along the polyline at each sample (first 0, last the total length).
std::vector<float> PolylineDistances(const std::vector<glm::vec3>& samples);

// The point at `distance` along a polyline with those distances (clamped to its ends). `hint`
// (optional) remembers the segment of the last call, so walking forward costs O(1) per step.
glm::vec3 PolylinePointAt(const std::vector<glm::vec3>& samples, const std::vector<float>& distances,
                          float distance, int* hint = nullptr);

}  // namespace engine
