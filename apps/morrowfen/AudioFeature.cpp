// Sound: a windowed game plays through the sound device (SDL_mixer); a headless one stays silent on
// the null backend. A machine without a usable device falls back to silence with a log line.
#include "AppContext.h"
#include "engine/audio/AudioBackend.h"

namespace morrowfen_app {

AppFeature AudioFeature() {
    AppFeature f;
    f.beforeWorld = [](AppContext& ctx) {
        if (!ctx.options.headless) engine::Audio::UseSdlBackend();
    };
    f.atExit = [](AppContext&) { engine::Audio::Shutdown(); };
    return f;
}

}  // namespace morrowfen_app
