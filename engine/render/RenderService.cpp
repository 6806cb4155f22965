#include "engine/render/RenderService.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The slots of a node's renderers, by index (kept right as slots move), so that a move marks them
// without reading the renderers: a scrolling strip moves a thousand nodes a frame. Nodes nearly
// always carry one renderer: its slot is held in the watch itself.
struct RenderService::NodeWatch final : NodeMoveListener {
    static constexpr uint32_t kNone = ~0u;
    RenderService* service = nullptr;
    bool polled = false;  // the node had no room for the watch: its slots are read every frame
    uint32_t first = kNone;
    std::vector<uint32_t> more;
    void NodeMoved(Node&) override {
        service->slots_[first].moved = true;
        for (uint32_t i : more) service->slots_[i].moved = true;
    }
    void Add(uint32_t slot) {
        if (first == kNone) first = slot;
        else more.push_back(slot);
    }
    // True when the watch is left empty.
    bool Remove(uint32_t slot) {
        if (first == slot) {
            if (more.empty()) return true;
            first = more.back();
            more.pop_back();
        } else {
            std::erase(more, slot);
        }
        return false;
    }
    void Replace(uint32_t from, uint32_t to) {
        if (first == from) first = to;
        std::replace(more.begin(), more.end(), from, to);
    }
};

RenderService::~RenderService() {
    world_.RemoveSystem(system_);
    for (Slot& s : slots_) s.renderer->service_ = nullptr;
    for (auto& [node, watch] : watches_) const_cast<Node*>(node)->RemoveMoveListener(watch.get());
}

void RenderService::Register(Renderer* r) {
    if (r->service_ == this) return;
    if (r->service_) r->service_->Unregister(r);
    Node* node = r->node();
    r->service_ = this;
    r->slot_ = static_cast<uint32_t>(slots_.size());
    Slot s;
    s.keeps = r->KeepsItsQuad();
    s.seq = nextSeq_++;
    s.renderer = r;
    s.node = node;
    slots_.push_back(s);
    kept_.emplace_back();
    keptFrames_.emplace_back();
    ++slotsVersion_;
    auto& watch = watches_[node];
    if (!watch) {
        watch = std::make_unique<NodeWatch>();
        watch->service = this;
        watch->polled = !node->AddMoveListener(watch.get());
    }
    watch->Add(r->slot_);
    slots_.back().polled = watch->polled;
}

void RenderService::Unregister(Renderer* r) {
    if (r->service_ != this) return;
    const uint32_t i = r->slot_;
    Node* node = slots_[i].node;
    if (auto it = watches_.find(node); it != watches_.end()) {
        if (it->second->Remove(i)) {
            node->RemoveMoveListener(it->second.get());
            watches_.erase(it);
        }
    }
    // The last slot takes the freed one; registration order lives in `seq`, not in the position.
    const auto last = static_cast<uint32_t>(slots_.size() - 1);
    if (i != last) {
        slots_[i] = slots_[last];
        kept_[i] = kept_[last];
        keptFrames_[i] = keptFrames_[last];
        slots_[i].renderer->slot_ = i;
        watches_.at(slots_[i].node)->Replace(last, i);
    }
    slots_.pop_back();
    kept_.pop_back();
    keptFrames_.pop_back();
    ++slotsVersion_;
    r->service_ = nullptr;
}

// Inlined into Refresh: a scrolling strip follows hundreds of quads a frame.
[[gnu::always_inline]] inline bool RenderService::Follow(uint32_t i) {
    Kept& kept = kept_[i];
    const KeptFrame& from = keptFrames_[i];
    const glm::mat4& w = slots_[i].node->localToWorldMatrix();
    // Turned or scaled (compared bit for bit): projected afresh.
    if (std::memcmp(&w[0], from.linear, sizeof from.linear) != 0) return false;
    // The projection the quad was made under (gone when its camera changed since: made afresh).
    const Projection* p = followProjection_;
    if (!p || p->id != kept.projection) {
        const auto it = std::find_if(projections_.begin(), projections_.end(),
                                     [&](const Projection& q) { return q.id == kept.projection; });
        if (it == projections_.end()) return false;
        p = followProjection_ = &*it;
    }
    // Moved only: the same world scale, so the same texture; the quad moves on the target by the
    // projection of the node's move.
    const glm::vec3 dt = glm::vec3(w[3]) - from.origin;
    const glm::mat4& t = p->toTarget;
    const glm::vec2 d = glm::vec2(t[0]) * dt.x + glm::vec2(t[1]) * dt.y + glm::vec2(t[2]) * dt.z;
    // The moved bounds are the bounds of the moved corners (adding one value keeps their order),
    // so this is WorldDrawContext::OnTarget without writing the corners of a quad left off target.
    const glm::vec2 lo = from.lo + d, hi = from.hi + d;
    if (hi.x < 0 || hi.y < 0 || lo.x > p->size.x || lo.y > p->size.y) {
        kept.state = Kept::OffTarget;
        return true;
    }
    for (int k = 0; k < 4; ++k) kept.v[k].x = from.base[k].x + d.x, kept.v[k].y = from.base[k].y + d.y;
    kept.state = Kept::Quad;
    return true;
}

void RenderService::Refresh(uint32_t i) {
    Slot& s = slots_[i];
    Kept& kept = kept_[i];
    // Reading the world matrix re-arms the node's watch: its next move is told again. Its last
    // column is the node's position (Renderer::SortPoint).
    s.sortPoint = glm::vec3(s.node->localToWorldMatrix()[3]);
    s.layerBit = 1u << (s.node->layer() & 31);
    if (s.changed) {
        s.order = s.renderer->sortingOrder();
        kept.state = Kept::None;
    } else if (kept.state != Kept::None && (!kept.movable || !Follow(i))) {
        kept.state = Kept::None;
    }
    s.moved = s.changed = false;
}

void RenderService::Keep(uint32_t i, const WorldDrawContext::Emitted& e, uint64_t projection, uint64_t device) {
    Kept& kept = kept_[i];
    kept.state = Kept::None;
    if (e.other) return;
    if (e.localQuads == 0 && e.quads == 0) {
        kept.state = Kept::Nothing;
        kept.movable = false;
    } else if (e.localQuads == 1 && e.quads == (e.onTarget ? 1 : 0)) {
        // One quad in the node's space: it can follow the node's moves.
        kept.state = e.onTarget ? Kept::Quad : Kept::OffTarget;
        kept.movable = true;
        KeptFrame& f = keptFrames_[i];
        const glm::mat4& w = slots_[i].node->localToWorldMatrix();
        std::memcpy(f.linear, &w[0], sizeof f.linear);
        f.origin = glm::vec3(w[3]);
        for (int k = 0; k < 4; ++k) f.base[k] = {e.v[k].x, e.v[k].y};
        f.lo = glm::min(glm::min(f.base[0], f.base[1]), glm::min(f.base[2], f.base[3]));
        f.hi = glm::max(glm::max(f.base[0], f.base[1]), glm::max(f.base[2], f.base[3]));
    } else if (e.localQuads == 0 && e.quads == 1) {
        kept.state = Kept::Quad;
        kept.movable = false;
    } else {
        return;
    }
    kept.onTop = e.onTop;
    kept.tex = e.tex;
    kept.projection = projection;
    kept.device = device;
    std::memcpy(kept.v, e.v, sizeof kept.v);
}

void RenderService::RegisterCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void RenderService::UnregisterCamera(Camera* c) {
    std::erase(cameras_, c);
    std::erase_if(projections_, [c](const Projection& p) { return p.camera == c; });
    followProjection_ = nullptr;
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
    // order, then registration order. Drawing in that order adds commands to the list already in
    // their final order, so neighbours merge as they come and nothing is moved later.
    // A component destroyed this frame is gone at once, though it stays registered until the end
    // of the frame; and only a camera with a render root, or a model shown on a screen, needs the
    // ancestry of every renderer.
    const bool checkAlive = world_.hasPendingComponentDestroys();
    const bool checkReach = cam.renderRoot || !claimedRoots_.empty();
    const uint32_t mask = cam.cullingMask;
    // Written through a local count into room for every slot (push_back would keep the vector's end
    // in memory from one slot to the next).
    visible_.resize(slots_.size());
    Visible* out = visible_.data();
    size_t count = 0;
    const float nearClip = cam.nearClipPlane, farClip = cam.farClipPlane;
    // What changed is read first, apart: the loop below then has no calls in it, so the depth of
    // one slot is worked out while the next is fetched.
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].moved | slots_[i].changed | slots_[i].polled) Refresh(i);
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!(mask & s.layerBit)) continue;
        if (checkAlive && !s.renderer->isActiveAndEnabled()) continue;
        if (checkReach && !InReachOf(cam, s.node)) continue;
        const glm::vec4 c = view * glm::vec4(s.sortPoint, 1.f);
        if (c.z < nearClip || c.z > farClip) continue;
        // Depth in thousandths of a unit: parts on one plane share a depth and sort by order.
        out[count++] = {RoundToInt64(c.z * 1000.0), s.order, i, s.seq, s.renderer};
    }
    visible_.resize(count);
    // Most frames see the same renderers with the same keys as the camera's last frame (nothing
    // changed depth, order or visibility): the order that frame sorted out holds again.
    SortMemo& memo = sortMemo_[&cam];
    if (visible_.size() != memo.keys.size() ||
        !std::equal(visible_.begin(), visible_.end(), memo.keys.begin(), [](const Visible& a, const Visible& b) {
            return a.depth == b.depth && a.order == b.order && a.slot == b.slot && a.seq == b.seq;
        })) {
        memo.keys = visible_;
        std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        memo.sorted.swap(visible_);  // visible_ keeps a buffer for the next frame
    }
    // Drawn from a buffer of the service's own, so that nothing a renderer does while it draws
    // (a camera going away with its memo) can pull the order from under the loop.
    std::vector<Visible>& order = drawOrder_;
    order.swap(memo.sorted);
    const uint64_t projection = ctx.projection();
    const RenderDevice* current = RenderDevice::Current();
    const uint64_t generation = current ? current->generation() : 0;
    const uint64_t slotsVersion = slotsVersion_;
    WorldDrawContext::Emitted emitted;
    // Sorted order visits the kept quads out of memory order: fetch a few ahead of their turn.
    constexpr size_t kAhead = 4;
    for (size_t k = 0; k < order.size(); ++k) {
        const Visible& v = order[k];
        if (slotsVersion_ != slotsVersion) {
            // A renderer came or went while others drew (slots moved): draw the rest plainly.
            v.renderer->Draw(ctx);
            continue;
        }
        if (k + kAhead < order.size()) __builtin_prefetch(&kept_[order[k + kAhead].slot]);
        const Kept& kept = kept_[v.slot];
        if (kept.state != Kept::None && kept.projection == projection && kept.device == generation) {
            if (kept.state == Kept::Quad)
                std::memcpy(list_.AppendQuad(kept.tex, DrawList::kNoClip, kept.onTop), kept.v, sizeof kept.v);
            continue;
        }
        const Slot& s = slots_[v.slot];
        if (!s.keeps || projection == 0) {
            s.renderer->Draw(ctx);
            continue;
        }
        emitted = {};
        ctx.Record(&emitted);
        s.renderer->Draw(ctx);
        ctx.Record(nullptr);
        // Kept only if nothing changed while it drew.
        if (slotsVersion_ == slotsVersion && !(slots_[v.slot].moved | slots_[v.slot].changed))
            Keep(v.slot, emitted, projection, generation);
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
    followProjection_ = nullptr;  // the list may grow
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

bool RenderService::InReachOf(const Camera& cam, const Node* n) const {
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
