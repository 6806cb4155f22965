// Clips the element's children to its box (rectangular clip, in screen space); pointer hits outside
// it do not reach them either. With showMaskGraphic off, the mask's own graphic is not drawn.
#pragma once
#include "engine/ui/UiKinds.h"
#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    ENGINE_COMPONENT(Mask)
    Mask() { SetKindTag(kUiMask); }
    bool showMaskGraphic = true;
};

}  // namespace engine
