// Renderer overhead: 2,000 sprites and 200 texts per frame drawn through our renderer (scene walk,
// projection, depth sort, batching, SDL_RenderGeometry) against raw SDL_RenderGeometry submission
// of exactly the same quads (recorded from our own frame), in the same run on the same SDL software
// renderer (offscreen video). Frames alternate between the two; medians are compared.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GameHost.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

using namespace engine;

namespace {

// Forwards to the real device and keeps a copy of every batch, so the raw path can replay them.
class RecordingDevice final : public RenderDevice {
public:
    struct Batch {
        TextureId tex;
        bool clipped;
        IntRect clip;
        std::vector<Vertex> v;
        std::vector<int> i;
    };
    explicit RecordingDevice(RenderDevice& d) : d_(d) {}
    bool recording = false;
    std::vector<Batch> batches;

    bool hasPixels() const override { return d_.hasPixels(); }
    TextureId CreateTexture(int w, int h, const uint8_t* p) override { return d_.CreateTexture(w, h, p); }
    TextureId CreateRenderTarget(int w, int h) override { return d_.CreateRenderTarget(w, h); }
    void UpdateTexture(TextureId id, const IntRect& a, const uint8_t* p, int pitch) override { d_.UpdateTexture(id, a, p, pitch); }
    void DestroyTexture(TextureId id) override { d_.DestroyTexture(id); }
    glm::ivec2 TextureSize(TextureId id) const override { return d_.TextureSize(id); }
    glm::ivec2 RenderSize() const override { return d_.RenderSize(); }
    void SetRenderSize(int w, int h) override { d_.SetRenderSize(w, h); }
    void SetTarget(TextureId t) override { d_.SetTarget(t); }
    TextureId target() const override { return d_.target(); }
    glm::ivec2 TargetSize() const override { return d_.TargetSize(); }
    void Clear(const Color& c) override { d_.Clear(c); }
    void SetClip(const IntRect* c) override {
        clipped_ = c != nullptr;
        if (c) clip_ = *c;
        d_.SetClip(c);
    }
    void DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) override {
        if (recording) batches.push_back({tex, clipped_, clip_, {v, v + n}, {idx, idx + ni}});
        d_.DrawTriangles(tex, v, n, idx, ni);
    }
    bool ReadPixels(Bitmap& out) override { return d_.ReadPixels(out); }
    void Present(Bitmap* capture) override { d_.Present(capture); }

private:
    RenderDevice& d_;
    bool clipped_ = false;
    IntRect clip_{};
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    constexpr int kSprites = 2000, kTexts = 200, kFrames = 60;
    HostOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    GameHost host(o);
    auto* sdl = static_cast<SdlRenderDevice*>(&host.device());
    RecordingDevice rec(host.device());
    RenderDevice::SetCurrent(&rec);
    Harness h(7);
    Random& rnd = h.random();

    // The battle camera over a field of sprites on five depth planes with mixed sorting orders.
    Node* camNode = Node::Create("Main Camera");
    camNode->SetPosition({0.f, 3.23f, -16.79f});
    camNode->SetEulerAngles({9.000002f, 0.f, 0.f});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    const char* names[] = {"ui/mascot", "ui/star", "ui/coin", "ui/gem"};
    std::vector<SpriteRef> sprites;
    for (auto* n : names) sprites.push_back(Sprites::Load(n));
    for (int i = 0; i < kSprites; ++i) {
        Node* n = Node::Create("s" + std::to_string(i));
        n->SetPosition({rnd.Range(-8.5f, 8.5f), rnd.Range(-2.f, 7.f), static_cast<float>(rnd.Range(0, 5))});
        n->SetLocalScale(glm::vec3(rnd.Range(0.25f, 0.5f)));
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprites[rnd.Range(0, 4)]);
        sr->SetSortingOrder(rnd.Range(0, 4));
    }
    // Texts on a canvas: counters and labels with outlines, as screens show them.
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kTexts; ++i) {
        Node* n = Node::Create("t" + std::to_string(i), canvas);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta({180, 50});
        rt->SetAnchoredPosition({rnd.Range(-860.f, 860.f), rnd.Range(-500.f, 500.f)});
        auto* t = n->AddComponent<Text>();
        t->SetText(i % 2 ? "Level " + std::to_string(i) : std::to_string(1000 + i * 37));
        t->SetFontSize(30);
        t->SetAlignment(TextAnchor::MiddleCenter);
        if (i % 3 == 0) t->SetOutline(ColorFromHex("#2b1d14"), 3.f);
    }
    h.Step(3);  // rasterise, lay out, fill the glyph atlas

    RenderService& rs = RenderService::Of(h.world());
    SDL_Renderer* r = sdl->renderer();
    auto ours = [&] {
        rs.RenderFrame(rec);
        SDL_RenderFlush(r);
    };
    rec.recording = true;
    rec.batches.clear();
    ours();
    rec.recording = false;
    rec.Present(nullptr);
    const auto batches = rec.batches;
    size_t quads = 0;
    for (auto& b : batches) quads += b.i.size() / 6;
    auto raw = [&] {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
        SDL_RenderClear(r);
        for (const auto& b : batches) {
            SDL_Rect clip{b.clip.x, b.clip.y, b.clip.w, b.clip.h};
            SDL_RenderSetClipRect(r, b.clipped ? &clip : nullptr);
            // The raw path looks textures up like any SDL program would keep them: directly.
            SDL_RenderGeometry(r, sdl->SdlTexture(b.tex), reinterpret_cast<const SDL_Vertex*>(b.v.data()),
                               static_cast<int>(b.v.size()), b.i.data(), static_cast<int>(b.i.size()));
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderFlush(r);
    };

    using clock = std::chrono::steady_clock;
    std::vector<double> tOurs, tRaw;
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = clock::now();
        ours();
        auto t1 = clock::now();
        rec.Present(nullptr);
        auto t2 = clock::now();
        raw();
        auto t3 = clock::now();
        SDL_RenderPresent(r);
        tOurs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        tRaw.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    const double a = Median(tOurs), b = Median(tRaw), ratio = a / b;
    std::printf("render: %d sprites + %d texts = %zu quads in %zu batches (software renderer, 1920x1080)\n", kSprites,
                kTexts, quads, batches.size());
    std::printf("render: ours median %.3f ms, raw SDL_RenderGeometry median %.3f ms over %d frames each\n", a, b, kFrames);
    std::printf("BENCH render.frame value=%.3f unit=ms floor=%.3f ratio=%.2f goal=<=1.5 %s\n", a, b, ratio,
                ratio <= 1.5 ? "pass" : "miss");
    // For reference: the engine-side work alone (walk, project, sort, batch) on a device without
    // pixels, where no rasteriser hides it.
    NullRenderDevice null(1920, 1080);
    RenderDevice::SetCurrent(&null);
    for (int i = 0; i < 3; ++i) rs.RenderFrame(null), null.Present();
    std::vector<double> tCpu;
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = clock::now();
        rs.RenderFrame(null);
        tCpu.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
        null.Present();
    }
    std::printf("render: engine-side work alone (null device) median %.3f ms per frame\n", Median(tCpu));
    RenderDevice::SetCurrent(&host.device());
    return 0;
}
