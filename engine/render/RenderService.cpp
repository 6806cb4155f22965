#include "engine/render/RenderService.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/FontData.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// llround without the library call: round half away from zero (exact for |x| < 2^52).
int64_t RoundToInt64(double x) {
    const auto t = static_cast<int64_t>(x);
    const double f = x - static_cast<double>(t);
    // Without branches: depths are random, so a branch here would miss half the time.
    return t + static_cast<int64_t>(f >= 0.5) - static_cast<int64_t>(f <= -0.5);
}
}  // namespace

RenderService::RenderService(World& world) : world_(world) {
    system_ = world.AddSystem(Phase::Render, [this] {
        if (RenderDevice* d = RenderDevice::Current(); d && drawing_) RenderFrame(*d);
    });
}

RenderService::~RenderService() { world_.RemoveSystem(system_); }

void RenderService::Register(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
}
void RenderService::Unregister(Renderer* r) { std::erase(renderers_, r); }

void RenderService::RegisterCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void RenderService::UnregisterCamera(Camera* c) {
    std::erase(cameras_, c);
    std::erase_if(projections_, [c](const Projection& p) { return p.camera == c; });
    sortMemo_.erase(c);
    if (main_ == c) main_ = nullptr;
}

Camera* RenderService::mainCamera() const {
    if (main_ && main_->isActiveAndEnabled()) return main_;
    for (Camera* c : cameras_)
        if (!c->targetTexture) return c;
    return nullptr;
}

int RenderService::AddScreenPass(int order, ScreenPass pass) {
    const int id = nextPass_++;
    passes_.push_back({id, order, std::move(pass)});
    std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return id;
}

void RenderService::RemoveScreenPass(int id) {
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void RenderService::DrawCamera(RenderDevice& device, Camera& cam) {
    const glm::ivec2 target = device.TargetSize();
    const glm::vec4 r = cam.rect;
    const bool full = r == glm::vec4(0, 0, 1, 1);
    IntRect viewport{static_cast<int>(std::lround(target.x * r.x)),
                     static_cast<int>(std::lround(target.y - target.y * (r.y + r.w))),
                     static_cast<int>(std::lround(target.x * r.z)), static_cast<int>(std::lround(target.y * r.w))};
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        if (full) {
            device.Clear(cam.backgroundColor);
        } else {  // only its own part of the target
            const Color32 c = ToColor32(cam.backgroundColor);
            const float x0 = viewport.x, y0 = viewport.y, x1 = x0 + viewport.w, y1 = y0 + viewport.h;
            const Vertex v[4] = {{x0, y0, c.r, c.g, c.b, c.a, 0, 0}, {x1, y0, c.r, c.g, c.b, c.a, 0, 0},
                                 {x1, y1, c.r, c.g, c.b, c.a, 0, 0}, {x0, y1, c.r, c.g, c.b, c.a, 0, 0}};
            list_.AddQuad(0, v);
            list_.Flush(device);
        }
    }
    WorldDrawContext ctx(cam, list_, target);
    ctx.SetProjection(ProjectionId(cam, ctx));
    const glm::mat4 view = cam.worldToCameraMatrix();
    // The renderers this camera draws, sorted before any of them draws: far to near, then sorting
    // order, then registration (scene) order. Drawing in that order adds commands to the list
    // already in their final order, so neighbours merge as they come and nothing is moved later.
    visible_.clear();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        if (i + 8 < renderers_.size()) __builtin_prefetch(renderers_[i + 8]);
        if (i + 4 < renderers_.size()) __builtin_prefetch(renderers_[i + 4]->node());
        Renderer* rd = renderers_[i];
        if (!rd->isActiveAndEnabled()) continue;
        if (!Sees(cam, rd->node())) continue;
        const glm::vec3 c = glm::vec3(view * glm::vec4(rd->SortPoint(), 1.f));
        if (c.z < cam.nearClipPlane || c.z > cam.farClipPlane) continue;
        // Depth in thousandths of a unit: parts on one plane share a depth and sort by order.
        visible_.push_back({RoundToInt64(c.z * 1000.0), rd->sortingOrder(), static_cast<uint32_t>(i), rd, rd->node()});
    }
    // Most frames see the same renderers with the same keys as the camera's last frame (nothing
    // changed depth, order or visibility): the order that frame sorted out holds again.
    SortMemo& memo = sortMemo_[&cam];
    if (visible_.size() != memo.keys.size() ||
        !std::equal(visible_.begin(), visible_.end(), memo.keys.begin(), [](const Visible& a, const Visible& b) {
            return a.depth == b.depth && a.order == b.order && a.index == b.index && a.renderer == b.renderer;
        })) {
        memo.keys = visible_;
        std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.order != b.order) return a.order < b.order;
            return a.index < b.index;
        });
        memo.sorted.swap(visible_);  // visible_ keeps a buffer for the next frame
    }
    // Drawn from a buffer of the service's own, so that nothing a renderer does while it draws
    // (a camera going away with its memo) can pull the order from under the loop.
    std::vector<Visible>& order = drawOrder_;
    order.swap(memo.sorted);
    // Sorted order visits the renderers out of memory order: fetch a few ahead of their turn.
    constexpr size_t kAhead = 6;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) {
            const char* ahead = reinterpret_cast<const char*>(order[k + kAhead].renderer);
            for (int line = 0; line < 6; ++line) __builtin_prefetch(ahead + 64 * line);
            __builtin_prefetch(order[k + kAhead].node);  // its transform version: the node's first line
        }
        order[k].renderer->Draw(ctx);
    }
    lastDrawn_ += static_cast<int>(order.size());
    if (auto it = sortMemo_.find(&cam); it != sortMemo_.end()) it->second.sorted.swap(order);
    if (!full) {
        // Keep the camera's drawing inside its viewport.
        device.SetClip(&viewport);
        list_.Flush(device);
        device.SetClip(nullptr);
    } else {
        list_.Flush(device);
    }
}

uint64_t RenderService::ProjectionId(const Camera& cam, const WorldDrawContext& ctx) {
    // Ids come from one counter for all worlds, so no two projections that differ share one.
    static uint64_t next = 1;
    auto it = std::find_if(projections_.begin(), projections_.end(), [&](const Projection& p) { return p.camera == &cam; });
    if (it == projections_.end()) it = projections_.insert(projections_.end(), Projection{&cam});
    if (it->id == 0 || it->toTarget != ctx.toTarget() || it->size != ctx.targetSize() || it->ppu != ctx.pixelsPerUnit()) {
        it->toTarget = ctx.toTarget();
        it->size = ctx.targetSize();
        it->ppu = ctx.pixelsPerUnit();
        it->id = next++;
    }
    return it->id;
}

bool RenderService::Sees(const Camera& cam, const Node* n) const {
    if (!(cam.cullingMask & (1u << (n->layer() & 31)))) return false;
    if (cam.renderRoot) return n == cam.renderRoot || n->IsChildOf(cam.renderRoot);
    // Usually empty: only while a screen shows a model does a renderer need the ancestor walk.
    for (const Node* root : claimedRoots_)
        if (n == root || n->IsChildOf(root)) return false;
    return true;
}

void RenderService::RenderFrame(RenderDevice& device) {
    GlyphAtlasBeginFrame();
    lastDrawn_ = 0;
    list_.Clear();
    claimedRoots_.clear();
    for (Camera* cam : cameras_)
        if (cam->targetTexture && cam->renderRoot && cam->isActiveAndEnabled()) claimedRoots_.push_back(cam->renderRoot);
    // Cameras drawing into textures first, so screens that show those textures see this frame.
    for (Camera* cam : std::vector<Camera*>(cameras_)) {
        if (!cam->targetTexture || !cam->isActiveAndEnabled()) continue;
        device.SetTarget(cam->targetTexture->id());
        if (cam->clearFlags == CameraClearFlags::SolidColor && cam->rect != glm::vec4(0, 0, 1, 1))
            device.Clear(Colors::Clear);
        DrawCamera(device, *cam);
    }
    device.SetTarget(0);
    bool cleared = false;
    for (Camera* cam : std::vector<Camera*>(cameras_)) {
        if (cam->targetTexture || !cam->isActiveAndEnabled()) continue;
        if (!cleared && (cam->clearFlags != CameraClearFlags::SolidColor || cam->rect != glm::vec4(0, 0, 1, 1)))
            device.Clear(screenClearColor);
        cleared = true;
        DrawCamera(device, *cam);
    }
    if (!cleared) device.Clear(screenClearColor);
    const glm::ivec2 screen = device.TargetSize();
    for (auto& p : std::vector<Pass>(passes_)) p.fn(list_, screen);
    list_.Flush(device);
}

}  // namespace engine
