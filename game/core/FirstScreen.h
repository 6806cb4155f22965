// The loading cover's decorative frame: its "left" and "right" pieces scale with the screen's shape
// (0.7 on 4:3 and portrait screens, up to 0.8 on wide ones).
#pragma once
#include "engine/scene/Component.h"

namespace TalvexFramework {

class FirstScreen : public engine::Component {
public:
    ENGINE_COMPONENT(FirstScreen)
    static float FrameScale(float screenWidth, float screenHeight);
    void Awake() override;
};

}  // namespace TalvexFramework
