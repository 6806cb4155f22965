// SDL key codes -> engine keys (internal to the window layer).
#pragma once
#include "engine/input/InputTypes.h"

namespace engine {

Key KeyFromSdl(int sdlKeycode);

}  // namespace engine
