/*
 * Owns the one process-wide audio backend and swaps it between silence and SDL_mixer; a swap
 * destroys the previous object, so a reference from backend() must not be kept across one.
 */
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Built on first use, so sound calls made before a backend is chosen already find a silent one.
std::unique_ptr<IAudioBackend>& Current() {
    static std::unique_ptr<IAudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
}  // namespace

IAudioBackend& Audio::backend() { return *Current(); }

bool Audio::UseSdlBackend() {
    if (dynamic_cast<SdlAudioBackend*>(Current().get())) return true;
    Current().reset();  // a device must be closed before another opens
    std::string error;
    auto sdl = SdlAudioBackend::Open(error);
    if (!sdl) {
        LogWarning("audio: no sound device, playing silently (" + error + ")");
        Current() = std::make_unique<NullAudioBackend>();
        return false;
    }
    // The driver name is read here because the move below empties `sdl`.
    LogInfo("audio: SDL_mixer on driver \"" + sdl->driverName() + "\"");
    Current() = std::move(sdl);
    return true;
}

NullAudioBackend& Audio::UseNullBackend() {
    Current() = std::make_unique<NullAudioBackend>();
    return static_cast<NullAudioBackend&>(*Current());
}

}  // namespace engine
