// Diagnostic lines of the battle ("currentEnergy 7", "player team", ...). They change nothing in
// play and are off by default (a long simulation would print millions); a debug session turns them
// on. The message is only built when they are on.
#pragma once
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Morrowfen::battle {

inline bool& DiagnosticsOn() {
    static bool on = false;
    return on;
}

template <class F>
void Diag(F&& makeMessage) {
    if (DiagnosticsOn()) engine::LogInfo(std::forward<F>(makeMessage)());
}

}  // namespace Morrowfen::battle
