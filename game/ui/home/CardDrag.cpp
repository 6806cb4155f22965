#include "ui/home/CardDrag.h"

#include <algorithm>
#include <cmath>

namespace CardDrag {

bool StartsCollectionDrag(glm::vec2 offset, float minDistance) {
    const float dx = std::abs(offset.x), dy = std::abs(offset.y);
    // Written as a product so a purely sideways move needs no division by zero.
    return dx > minDistance && dx > 0.7f * dy;
}

bool StartsTeamDrag(glm::vec2 offset, float minDistance) {
    return offset.x * offset.x + offset.y * offset.y > minDistance * minDistance;
}

glm::vec2 CollectionCellSize(float screenWidth, float screenHeight) {
    const float aspect = screenHeight > 0.f ? screenWidth / screenHeight : 1.f;
    const float s = std::clamp(aspect / 1.3333334f, 1.f, 1.3f);
    return {103.f * s, 130.f * s};
}

}  // namespace CardDrag
