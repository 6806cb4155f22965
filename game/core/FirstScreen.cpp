/*
 * Sizes the loading cover's side pieces once, on waking, from the screen's width-to-height ratio.
 */
#include "core/FirstScreen.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace TalvexFramework {

float FirstScreen::FrameScale(float screenWidth, float screenHeight) {
    const float a = (screenWidth / screenHeight) / 1.3333334f * 0.7f;
    // At 1920x1080 the formula gives about 0.93, cut to 0.8; a portrait 1080x1920 gives about
    // 0.30, raised to 0.7.
    return std::clamp(a, 0.7f, 0.8f);
}

void FirstScreen::Awake() {
    const float a = FrameScale(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    for (const char* piece : {"left", "right"})
        if (engine::Node* n = node()->Find(piece)) n->SetLocalScale(glm::vec3(a));
}

}  // namespace TalvexFramework
