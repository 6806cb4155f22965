#include "web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "core/GameMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/web/StorageSync.h"
#include "engine/render/FrameReport.h"
#include "engine/render/GameHost.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"

// clang-format off
EM_JS(void, morrowfen_page_state, (const char* state, int frame, int level, int exitCode), {
    Module.morrowfenState(UTF8ToString(state), frame, level, exitCode);
});
EM_JS(void, morrowfen_frame_work, (double medianMs, double p95Ms, int frames), {
    Module.morrowfenFrameWork(medianMs, p95Ms, frames);
});
EM_JS(void, morrowfen_page_paused, (int paused), { Module.morrowfenPaused(paused !== 0); });
EM_JS(void, morrowfen_sync_storage, (), { Module.morrowfenSyncStorage(); });
EM_JS(int, morrowfen_page_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
EM_JS(int, morrowfen_page_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
// What the page's first read of the persistent storage reported ("" when it went well).
EM_JS(char*, morrowfen_storage_open_error, (), {
    const e = Module.morrowfenStorageError || "";
    const n = lengthBytesUTF8(e) + 1;
    const p = _malloc(n);
    stringToUTF8(e, p, n);
    return p;
});
// clang-format on

namespace morrowfen_app {

namespace {

// Everything of the run lives on the heap: main has returned while the frames go on.
struct BrowserRun {
    AppContext ctx;
    std::vector<AppFeature> features;
    engine::SystemClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::web::StorageSync> storage;
    std::string toTell;  // a storage problem waiting for the screens to exist
    engine::FrameReport work;  // the time each frame's work takes (the refreshes between excluded)
    int pageW = 0, pageH = 0;
    bool hidden = false, loaded = false, ended = false, paused = false;
};

BrowserRun* g_run = nullptr;

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Each(BrowserRun& r, std::function<void(AppContext&)> AppFeature::*hook) {
    for (auto& f : r.features)
        if (f.*hook) (f.*hook)(r.ctx);
}

std::uint64_t Commits() { return engine::SettingsStore::Default().CommitCount(); }

void State(BrowserRun& r, const char* state) {
    morrowfen_page_state(state, static_cast<int>(r.ctx.frame), r.loaded ? TalvexFramework::PrefsMgr::LevelCampain() : -1,
                         r.ctx.exitCode);
}

void Tell(BrowserRun& r, const std::string& sentence) {
    if (sentence.empty()) return;
    engine::LogWarning(sentence);
    r.toTell = sentence;
}

// A message for the player once the screens exist (a popup text over everything).
void TellPending(BrowserRun& r) {
    if (r.toTell.empty() || !r.loaded || !r.ctx.root || !r.ctx.root->popupMgr) return;
    r.ctx.root->popupMgr->ShowPopupText(r.toTell, CanvasType::CanvasPopupGeneral);
    r.toTell.clear();
}

// The canvas fills the page: a new page size (a turned phone, a resized window) resizes the window,
// and the game sets its resolution again as it does at start.
void FollowPage(BrowserRun& r) {
    engine::GameHost* host = r.ctx.host;
    if (!host || !host->window()) return;
    const int w = morrowfen_page_width(), h = morrowfen_page_height();
    if (w == r.pageW && h == r.pageH) return;
    r.pageW = w;
    r.pageH = h;
    engine::Window& window = *host->window();
    SDL_SetWindowSize(window.sdl(), w, h);
    const glm::ivec2 px = window.drawableSize();
    if (window.onRenderSize) window.onRenderSize(px.x, px.y);
    if (r.ctx.root && r.loaded) {
        r.ctx.root->Setresolution(1.f);
        r.ctx.root->SetGameConfig();
    }
}

void End(BrowserRun& r) {
    r.ended = true;
    emscripten_cancel_main_loop();
    r.world->Quit();
    engine::LogInfo("ran " + std::to_string(r.ctx.frame) + " frames, " + std::to_string(engine::Time::timeAsDouble()) +
                    " s of game time");
    for (auto f = r.features.rbegin(); f != r.features.rend(); ++f)
        if (f->atExit) f->atExit(r.ctx);
    const auto summary = r.work.Summarise();
    engine::LogInfo("frame work: " + engine::FrameReport::Format(summary));
    morrowfen_frame_work(summary.median * 1000.0, summary.p95 * 1000.0, static_cast<int>(r.ctx.frame));
    // The store closed with a last commit and a fresh backup: both go to the persistent storage.
    r.storage->Changed();
    r.storage->Flush(Seconds(), Commits());
    State(r, "ended");
}

void Fatal(BrowserRun& r, const char* what) {
    engine::LogError(what);
    r.ended = true;
    r.ctx.exitCode = 1;
    emscripten_cancel_main_loop();
    State(r, "failed");
}

bool Done(const BrowserRun& r) {
    if (r.ctx.quit || r.world->quitRequested()) return true;
    return r.ctx.options.frames > 0 && r.ctx.frame >= r.ctx.options.frames;
}

void RunFrame(BrowserRun& r) {
    r.world->Frame();
    ++r.ctx.frame;
    Each(r, &AppFeature::afterFrame);
    if (r.ctx.frame == 1) State(r, "first-frame");
    if (!r.loaded && r.ctx.root && r.ctx.root->ReportLoadAsyncDone() == 0) {
        r.loaded = true;
        State(r, "home");
    }
    TellPending(r);
    if (r.world->applicationPaused() != r.paused) {
        r.paused = r.world->applicationPaused();
        morrowfen_page_paused(r.paused ? 1 : 0);
    }
    r.storage->AfterFrame(Seconds(), Commits());
    if (Done(r)) End(r);
}

void Frame() {
    BrowserRun& r = *g_run;
    if (r.ended) return;
    try {
        FollowPage(r);
        // The pacer's time for the next frame; a refresh that comes early by less than a quarter of
        // a 60 Hz frame is taken, so a target equal to the display's rate never loses frames.
        if (r.ctx.host && Seconds() < r.ctx.host->nextFrameDue() - 0.004) return;
        const double start = Seconds();
        RunFrame(r);
        r.work.Add(Seconds() - start, 0);
    } catch (const std::exception& e) {
        Fatal(r, e.what());
    }
}

}  // namespace

int RunInBrowser(AppContext ctx, std::vector<AppFeature> features) {
    g_run = new BrowserRun{std::move(ctx), std::move(features)};
    BrowserRun& r = *g_run;
    r.world = std::make_unique<engine::World>(&r.clock);
    r.ctx.world = r.world.get();
    r.storage = std::make_unique<engine::web::StorageSync>([] { morrowfen_sync_storage(); });
    if (char* error = morrowfen_storage_open_error()) {
        if (*error) Tell(r, r.storage->SyncDone(Seconds(), false, error));
        std::free(error);
    }
    Each(r, &AppFeature::worldReady);
    r.ctx.buildScene(r.ctx);
    Each(r, &AppFeature::afterStart);
    FollowPage(r);
    State(r, "running");
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace morrowfen_app

extern "C" {

// The page's script: a copy to the persistent storage ended.
EMSCRIPTEN_KEEPALIVE void morrowfen_storage_synced(int ok, const char* error) {
    using namespace morrowfen_app;
    if (!g_run) return;
    Tell(*g_run, g_run->storage->SyncDone(Seconds(), ok != 0, error ? error : ""));
    if (ok && g_run->ended && !g_run->storage->inFlight() && !g_run->storage->pending()) State(*g_run, "saved");
}

// The page's script: the page was hidden (1) or shown again (0), or is being closed (2). Hidden
// and closed pages get no more display refreshes: one frame runs now, so the window's events
// pause the game as on the desktop and the pause commits the profile, and the copy to the
// persistent storage starts at once.
EMSCRIPTEN_KEEPALIVE void morrowfen_page_visibility(int state) {
    using namespace morrowfen_app;
    if (!g_run || g_run->ended) return;
    BrowserRun& r = *g_run;
    const bool hide = state != 0;
    if (hide == r.hidden && state != 2) return;
    r.hidden = hide;
    if (!hide) return;
    try {
        RunFrame(r);
        engine::SettingsStore::Default().Commit();
        if (!r.ended) r.storage->Flush(Seconds(), Commits());
    } catch (const std::exception& e) {
        Fatal(r, e.what());
    }
}

}  // extern "C"
