// The component kind tags of the UI (Component::kindTag): the per-frame walks of drawing and hit
// tests recognise graphics and masks by them instead of a dynamic_cast per component.
#pragma once
#include <cstdint>

namespace engine {

enum UiKind : uint8_t { kUiGraphic = 1, kUiMask = 2, kUiRect = 3 };

}  // namespace engine
