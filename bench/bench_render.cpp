// Renderer overhead: the engine's whole work for a frame of 2,000 sprites and 200 texts (the world's
// frame: update, scene walk, projection, depth sort, batching and submission) on a device that
// draws nothing, against a hand-written batcher of exactly the same quads (recorded from our own
// frame): corners precomputed, the world's quads sorted by their keys each frame, neighbours of one
// texture merged, submitted to the same device. Frames alternate between the two; medians are
// compared. Pixels are left out on purpose: a software rasteriser would drown both sides.
// The scene stands still, as the floor's precomputed corners assume: the engine's side draws the
// quads it kept and the order it sorted out last frame, but still walks every renderer's slot,
// projects its sort point and compares the keys each frame.
//
// Also printed: the engine's frame with every sprite moving (no floor: see there), draw calls per
// frame of that scene, and of a level-10 battle frame (the battle's world alone; the same count
// with the battle HUD over it, which needs the whole game, is battle.draw_calls_with_hud in
// bench_hud).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchReport.h"
#include "battle/BattleSimulator.h"
#include "core/GameConfig.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000, kTexts = 200, kFrames = 200;
constexpr double kGoal = 1.5;
constexpr int kBattleDrawCallGoal = 16;

// Draws nothing: it counts what it is given, and with `record` keeps a copy of every batch.
class DiscardDevice final : public RenderDevice {
public:
    struct Batch {
        TextureId tex;
        bool screen;  // submitted by the screen passes (UI), not by a camera
        std::vector<Vertex> v;
        std::vector<int> i;
    };
    bool record = false, screenPhase = false;
    std::vector<Batch> batches;
    int calls = 0;

    bool hasPixels() const override { return false; }
    TextureId CreateTexture(int w, int h, const uint8_t*) override {
        sizes_[next_] = {w, h};
        return next_++;
    }
    TextureId CreateRenderTarget(int w, int h) override { return CreateTexture(w, h, nullptr); }
    void UpdateTexture(TextureId, const IntRect&, const uint8_t*, int) override {}
    void DestroyTexture(TextureId id) override { sizes_.erase(id); }
    glm::ivec2 TextureSize(TextureId id) const override {
        auto it = sizes_.find(id);
        return it == sizes_.end() ? glm::ivec2(0) : it->second;
    }
    glm::ivec2 RenderSize() const override { return {1920, 1080}; }
    void SetRenderSize(int, int) override {}
    void SetTarget(TextureId t) override { target_ = t; }
    TextureId target() const override { return target_; }
    glm::ivec2 TargetSize() const override { return target_ ? TextureSize(target_) : RenderSize(); }
    void Clear(const Color&) override {}
    void SetClip(const IntRect*) override {}
    void DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) override {
        ++calls;
        sink_ += static_cast<uint64_t>(v[0].x) + static_cast<uint64_t>(n + ni);
        if (record) batches.push_back({tex, screenPhase, {v, v + n}, {idx, idx + ni}});
    }
    bool ReadPixels(Bitmap&) override { return false; }
    void Present(Bitmap*) override {}
    uint64_t sink() const { return sink_; }

private:
    std::unordered_map<TextureId, glm::ivec2> sizes_;
    TextureId next_ = 1, target_ = 0;
    uint64_t sink_ = 0;
};

// What a game would write by hand for the same frame: quads with their corners already in target
// pixels, the world's ones sorted by key, neighbours of one texture merged into one call.
class HandBatcher {
public:
    struct Quad {
        int64_t key;
        TextureId tex;
        Vertex v[4];
    };
    std::vector<Quad> world, screen;

    void Frame(RenderDevice& d) {
        order_.resize(world.size());
        std::iota(order_.begin(), order_.end(), 0u);
        std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) { return world[a].key < world[b].key; });
        for (uint32_t k : order_) Add(d, world[k]);
        for (const Quad& q : screen) Add(d, q);
        Submit(d);
    }

private:
    void Add(RenderDevice& d, const Quad& q) {
        if (q.tex != tex_) Submit(d);
        tex_ = q.tex;
        const int base = static_cast<int>(verts_.size());
        verts_.insert(verts_.end(), q.v, q.v + 4);
        for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
    }
    void Submit(RenderDevice& d) {
        if (!idx_.empty())
            d.DrawTriangles(tex_, verts_.data(), static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()));
        verts_.clear();
        idx_.clear();
    }
    std::vector<uint32_t> order_;
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    TextureId tex_ = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The quads of the recorded frame for the hand-written batcher. The world's come in a shuffled
// order with keys that sort them back into the order drawn (depth, then sorting order, then scene).
void FromRecording(const std::vector<DiscardDevice::Batch>& batches, HandBatcher& out, Random& rnd) {
    int64_t rank = 0;
    for (const auto& b : batches)
        for (size_t q = 0; q + 6 <= b.i.size(); q += 6) {
            HandBatcher::Quad quad{rank++, b.tex, {}};
            // Our quads are indexed 0 1 2 0 2 3 from their first corner.
            const int first = b.i[q];
            for (int k = 0; k < 4; ++k) quad.v[k] = b.v[static_cast<size_t>(first + k)];
            (b.screen ? out.screen : out.world).push_back(quad);
        }
    for (size_t i = out.world.size(); i > 1; --i) std::swap(out.world[i - 1], out.world[static_cast<size_t>(rnd.Range(0, static_cast<int>(i)))]);
}

// Draw calls of one frame of a level-10 battle in full swing, on a device that counts them.
int BattleFrameDrawCalls(DiscardDevice& device) {
    TalvexFramework::GameDataMgr data(nullptr);
    data.LoadData();
    Morrowfen::sim::BattleSimulator simulator(data);
    simulator.Preload();
    Morrowfen::sim::SimOptions o;
    o.level = 9;
    o.team = {{CharacterID::BoxingChicken, 0}, {CharacterID::CaveMan2, 0}, {CharacterID::BigFoot, 0}};
    o.opponent = data.GetTeamLevelCampain(9);
    auto live = simulator.Begin(o, 11);
    // The battle camera as the scene flow poses it for a 16:9 screen.
    Node* camNode = Node::Create("Main Camera");
    camNode->SetPosition(TalvexFramework::GameConfig::CamPosGameplay);
    camNode->SetEulerAngles(TalvexFramework::GameConfig::CamRotGameplay);
    camNode->AddComponent<Camera>()->orthographicSize = 12.400001f / (16.f / 9.f);
    for (int i = 0; i < 600 && !simulator.Decided(*live); ++i) simulator.Step(*live);  // ten seconds in
    std::vector<int> calls;
    for (int i = 0; i < 60 && !simulator.Decided(*live); ++i) {
        device.calls = 0;
        simulator.Step(*live);
        calls.push_back(device.calls);
    }
    simulator.End(std::move(live));
    if (calls.empty()) return -1;
    std::sort(calls.begin(), calls.end());
    return calls[calls.size() / 2];
}

}  // namespace

int main() {
    SetLogSink([](LogLevel l, std::string_view m) {
        if (l != LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });
    Screen::SetRenderSize(1920, 1080);
    DiscardDevice device;
    RenderDevice::SetCurrent(&device);
    int sceneCalls = 0;
    double ours = 0, floor = 0, moving = 0;
    size_t worldQuads = 0, screenQuads = 0;
    {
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
        std::vector<Node*> spriteNodes;
        for (int i = 0; i < kSprites; ++i) {
            Node* n = Node::Create("s" + std::to_string(i));
            spriteNodes.push_back(n);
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

        // One frame recorded; the screen passes (the canvas) come after every camera.
        const int marker = RenderService::Of(h.world()).AddScreenPass(-1000000, [&](DrawList&, glm::ivec2) {
            device.screenPhase = true;
        });
        device.record = true;
        device.calls = 0;
        h.Step();
        sceneCalls = device.calls;
        device.record = false;
        device.screenPhase = false;
        RenderService::Of(h.world()).RemoveScreenPass(marker);
        HandBatcher hand;
        FromRecording(device.batches, hand, rnd);
        worldQuads = hand.world.size();
        screenQuads = hand.screen.size();

        using clock = std::chrono::steady_clock;
        std::vector<double> tOurs, tHand;
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = clock::now();
            h.Step();
            const auto t1 = clock::now();
            hand.Frame(device);
            const auto t2 = clock::now();
            tOurs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            tHand.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
        ours = Median(tOurs);
        floor = Median(tHand);
        // Not a goal, for the reader: the same frame with every sprite moved sideways before it (the
        // engine moves each kept quad along; the floor's corners stay precomputed, so no ratio).
        std::vector<double> tMoving;
        for (int f = 0; f < kFrames / 4; ++f) {
            const float dx = f % 2 ? -0.01f : 0.01f;
            for (Node* n : spriteNodes) n->SetLocalPosition(n->localPosition() + glm::vec3(dx, 0.f, 0.f));
            const auto t0 = clock::now();
            h.Step();
            tMoving.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
        }
        moving = Median(tMoving);
    }
    std::printf("render: %d sprites + %d texts = %zu world quads + %zu text quads, %d draw calls a frame\n", kSprites,
                kTexts, worldQuads, screenQuads, sceneCalls);
    std::printf("render: our frame median %.1f us, hand-written batcher median %.1f us, over %d frames each "
                "(device %llu)\n",
                ours, floor, kFrames, static_cast<unsigned long long>(device.sink() % 10));
    bench::PrintBench("render.frame", ours, "us", floor, true, kGoal);
    std::printf("render: the same frame with every sprite moved before it: median %.1f us (no goal)\n", moving);

    const int battleCalls = BattleFrameDrawCalls(device);
    std::printf("render: a level-10 battle frame (the battle's world): %d draw calls\n", battleCalls);
    bench::PrintBench("render.battle_draw_calls", battleCalls, "calls", kBattleDrawCallGoal, true, 1.0);
    RenderDevice::SetCurrent(nullptr);
    return floor > 0 && battleCalls > 0 ? 0 : 1;
}
