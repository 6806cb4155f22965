/*
 * Lays out and draws the canvases of one world. Canvases, grids and fitters register themselves
 * here, and the constructor hooks Layout into the world's layout phase and Draw into the
 * renderer's screen pass. Drawing and ForEachGraphic share one walk: root canvases in order, then
 * each node's graphics before its children, with masks narrowing the clip on the way down. Draw
 * turns each visited graphic's mesh into screen vertices, caches them on the graphic and appends
 * them to the draw list, so later graphics land on top of earlier ones.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiService::UiService(World& world) : world_(world) {
    layoutSystem_ = world.AddSystem(Phase::Layout, [this] { Layout(); });
    pass_ = RenderService::Of(world).AddScreenPass(0, [this](DrawList& list, glm::ivec2 screen) { Draw(list, screen); });
    EventSystem::Of(world);
}

UiService::~UiService() {
    world_.RemoveSystem(layoutSystem_);
    // Looks the renderer up instead of asking for it with Of, since it may already be gone when
    // the world is torn down; then there is no pass left to remove.
    if (auto* r = world_.FindService<RenderService>()) r->RemoveScreenPass(pass_);
}

UiService& UiService::Current() { return Of(World::Current()); }

// Registering twice is harmless: a second entry would make the canvas draw twice. Pointers are not
// owned, so a canvas has to unregister before it dies.
void UiService::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiService::Unregister(Canvas* c) { std::erase(canvases_, c); }
void UiService::Register(GridLayoutGroup* g) {
    if (std::find(grids_.begin(), grids_.end(), g) == grids_.end()) grids_.push_back(g);
}
void UiService::Unregister(GridLayoutGroup* g) { std::erase(grids_, g); }
void UiService::Register(ContentSizeFitter* f) {
    if (std::find(fitters_.begin(), fitters_.end(), f) == fitters_.end()) fitters_.push_back(f);
}
void UiService::Unregister(ContentSizeFitter* f) { std::erase(fitters_, f); }

std::vector<Canvas*> UiService::RootCanvases() const {
    // Pairs each canvas with its root's index, so the index is looked up once and not on every
    // comparison. Lower sortingOrder comes first, then lower root index: orders 0, 5, 0 at roots
    // 1, 2, 3 come out as roots 1, 3, 2. Full ties keep registration order.
    std::vector<std::pair<Canvas*, int>> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back({c, world_.RootIndex(c->node()->root())});
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& r : roots) out.push_back(r.first);
    return out;
}

namespace {
// Counts the node itself, so a root has depth 1 and its child 2.
int Depth(const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}

// Screen-space box of an element (UI world space is screen pixels).
Rect ScreenBox(const RectTransform& rt) {
    // Takes the extremes of all four corners, so a rotated element gets the upright box around it;
    // clipping to a rotated mask is therefore clipping to that box.
    glm::vec3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give size 0, not a negative one: x ranges 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0, which Walk takes as nothing visible.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// A template so that drawing, which visits every graphic each frame, calls its visitor directly.
template <class Fn>
void Walk(Node* n, const Rect* clip, bool masked, Fn& fn) {
    if (!n->activeInHierarchy()) return;
    // The mask is found before any graphic is visited, so the order of components on the node does
    // not matter. The node's own graphics still get the clip from above; the mask's box applies to
    // its children only.
    Mask* mask = nullptr;
    for (auto& c : n->components())
        if (c->kindTag() == kUiMask && c->isActiveAndEnabled()) mask = static_cast<Mask*>(c.get());
    for (auto& c : n->components()) {
        if (c->kindTag() != kUiGraphic || !c->isActiveAndEnabled()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (mask && !mask->showMaskGraphic) continue;
        fn({g, clip, masked});
    }
    // Lives in this stack frame and is handed down by pointer, so a visitor must copy the clip if
    // it wants it after its call returns.
    Rect inner;
    if (mask) {
        if (auto* rt = RectTransform::Of(n)) {
            inner = ScreenBox(*rt);
            if (clip) inner = Intersect(inner, *clip);
            if (inner.width <= 0 || inner.height <= 0) return;  // nothing below can show or be hit
            clip = &inner;
            masked = true;
        }
    }
    for (size_t i = 0; i < n->childCount(); ++i) Walk(n->GetChild(i), clip, masked, fn);
}
}  // namespace

template <class Fn>
void UiService::VisitGraphics(Fn&& fn) const {
    for (Canvas* c : RootCanvases()) Walk(c->node(), nullptr, false, fn);
}

void UiService::ForEachGraphic(const std::function<void(const Visit&)>& fn) const { VisitGraphics(fn); }

void UiService::Layout() {
    // The passes loop over copies of the lists, so a component that registers or unregisters
    // during the pass does not invalidate the iteration.
    for (Canvas* c : std::vector<Canvas*>(canvases_))
        if (c->isActiveAndEnabled()) c->Refresh();
    // Sizes first, children's before their parents', then cell placement, parents first.
    auto fitters = fitters_;
    std::stable_sort(fitters.begin(), fitters.end(), [](auto* a, auto* b) { return Depth(a->node()) > Depth(b->node()); });
    for (auto* f : fitters)
        if (f->isActiveAndEnabled()) f->SetLayout();
    auto grids = grids_;
    std::stable_sort(grids.begin(), grids.end(), [](auto* a, auto* b) { return Depth(a->node()) < Depth(b->node()); });
    for (auto* g : grids)
        if (g->isActiveAndEnabled()) g->SetLayout();
}

void UiService::Draw(DrawList& list, glm::ivec2 screen) {
    const float H = static_cast<float>(screen.y);
    const Rect* lastClip = nullptr;
    Rect lastClipValue;
    int clipIndex = DrawList::kNoClip;
    VisitGraphics([&](const Visit& v) {
        Graphic* g = v.graphic;
        const Color dc = g->drawColor();
        if (dc.a <= 0.f) return;
        // Comparing pointers is not enough: clips live on Walk's stack, and two masks visited in
        // turn can use the same address for different boxes. Comparing values too starts a new
        // clip then, while graphics under one mask share a single entry.
        if (v.clip != lastClip || (v.clip && (v.clip->x != lastClipValue.x || v.clip->width != lastClipValue.width ||
                                              v.clip->y != lastClipValue.y || v.clip->height != lastClipValue.height))) {
            lastClip = v.clip;
            if (v.clip) {
                lastClipValue = *v.clip;
                // Rounds outwards so partly covered pixels stay visible, and flips y, since UI
                // counts up and the list counts down. With H = 1000, y from 100.5 to 200.5 becomes
                // 799 to 900, a height of 101.
                const int x0 = static_cast<int>(std::floor(v.clip->xMin())), x1 = static_cast<int>(std::ceil(v.clip->xMax()));
                const int y0 = static_cast<int>(std::floor(H - v.clip->yMax())), y1 = static_cast<int>(std::ceil(H - v.clip->yMin()));
                clipIndex = list.AddClip({x0, y0, x1 - x0, y1 - y0});
            } else {
                clipIndex = DrawList::kNoClip;
            }
        }
        const glm::mat4& m = g->node()->localToWorldMatrix();
        // The lengths of the matrix's first two columns are the x and y scales; the larger one is
        // used, so scales of 2 and 3 give 3.
        const float pixelScale = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
        const Material* mat = g->material().get();
        const bool gray = mat && mat->shader == Shader::GrayScale;
        UiDrawInfo info;
        info.pixelScale = pixelScale;
        info.grayscale = gray;
        const UiMesh& mesh = g->Mesh(info);
        if (mesh.verts.empty()) return;
        Color full = dc;
        if (gray) {
            // The weights sum to 1, so white stays white, while pure red becomes a grey of 0.299.
            const float y = 0.299f * full.r + 0.587f * full.g + 0.114f * full.b;
            full = {y, y, y, full.a};
        }
        // A graphic that did not move or change since the last frame draws the same vertices.
        Graphic::DrawCache& cache = g->drawCache();
        if (cache.revision != g->meshRevision() || cache.matrix != m || cache.color != full || cache.screenHeight != H) {
            cache.revision = g->meshRevision();
            cache.matrix = m;
            cache.color = full;
            cache.screenHeight = H;
            glm::vec2 snap(0.f);
            if (g->pixelSnap()) {
                // Finds the shift that puts the first vertex on a whole pixel and gives the same
                // shift to all. If the first lands at x = 10.3 the shift is -0.3, and a vertex at
                // 20.7 goes to 20.4 and rounds to 20, not 21.
                const glm::vec4 o = m * glm::vec4(mesh.verts[0].pos, 0.f, 1.f);
                snap = glm::vec2(std::round(o.x) - o.x, std::round(H - o.y) - (H - o.y));
            }
            cache.verts.resize(mesh.verts.size());
            for (size_t i = 0; i < mesh.verts.size(); ++i) {
                const UiMesh::V& src = mesh.verts[i];
                const glm::vec4 w = m * glm::vec4(src.pos, 0.f, 1.f);
                const Color base(src.color.r / 255.f, src.color.g / 255.f, src.color.b / 255.f, src.color.a / 255.f);
                // Full-colour vertices are tinted by the graphic's colour. Others keep their own
                // red, green and blue and take only its alpha, so they still fade with the
                // graphic.
                Color c = src.mode == UiMesh::kFullColor ? base * full : Color(base.r, base.g, base.b, base.a * full.a);
                // These vertices did not take on the greyed tint above, so their own colour is
                // made grey here.
                if (gray && src.mode != UiMesh::kFullColor) {
                    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                    c = {y, y, y, c.a};
                }
                const Color32 k = ToColor32(c);
                // Whole pixels: neighbouring quads (slices, glyphs) then share their edges exactly.
                // Texture coordinates within 0..1 here once, so each frame's copy needs no clamp.
                cache.verts[i] = {std::round(w.x + snap.x), std::round(H - w.y + snap.y), k.r, k.g, k.b, k.a,
                                  std::clamp(src.uv.x, 0.f, 1.f), std::clamp(src.uv.y, 0.f, 1.f)};
            }
        }
        for (const auto& part : mesh.parts) {
            // The vertex pointer is moved to the part's first vertex, and the index pointer to its
            // first index.
            list.AddClampedTriangles(part.texture, cache.verts.data() + part.v0, static_cast<int>(part.vn), &mesh.indices[part.i0],
                              static_cast<int>(part.in), clipIndex, mat && mat->drawOnTop);
        }
    });
}

}  // namespace engine
