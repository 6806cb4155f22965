#include "engine/ui/ScreenWarmup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/render/Screen.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/SpriteWarmup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// `size`: the node's box in layout units; `scale`: screen pixels per layout unit along each axis.
void Place(const Node& n, glm::vec2 size, glm::vec2 scale, std::vector<UiPlacement>& out) {
    const RectTransform* rt = RectTransform::Of(&n);
    const Mask* mask = n.GetComponent<Mask>();
    for (const auto& c : n.components()) {
        if (c->kindTag() != kUiGraphic || (mask && !mask->showMaskGraphic)) continue;
        const auto* g = static_cast<const Graphic*>(c.get());
        UiDrawInfo info;
        // As the canvas pass works it out from the node's matrix (rotations keep column lengths).
        info.pixelScale = std::max(scale.x, scale.y);
        info.grayscale = g->material() && g->material()->shader == Shader::GrayScale;
        const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
        info.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        out.push_back({g, info});
    }
    const GridLayoutGroup* grid = n.GetComponent<GridLayoutGroup>();
    for (size_t i = 0; i < n.childCount(); ++i) {
        const Node& child = *n.GetChild(i);
        const RectTransform* childRt = RectTransform::Of(&child);
        // A grid gives its children its cell size whatever their own.
        const glm::vec2 childSize = grid ? grid->cellSize : childRt ? childRt->RectIn(size).size() : size;
        const glm::vec3 s = child.localScale();
        Place(child, childSize, scale * glm::vec2(std::abs(s.x), std::abs(s.y)), out);
    }
}

}  // namespace

std::vector<UiPlacement> PlaceScreen(const Node& screenTemplate, const Canvas& layer) {
    std::vector<UiPlacement> out;
    const glm::vec2 screen(Screen::size());
    if (screen.x <= 0.f || screen.y <= 0.f) return out;
    const float scale = Canvas::ScaleFor(screen, layer.referenceResolution, layer.matchWidthOrHeight);
    // A screen shown in a layer fills it, at scale 1.
    Place(screenTemplate, screen / scale, glm::vec2(scale), out);
    return out;
}

namespace {

// An image's raster waiting to be queued, with the height it will take in the atlas.
struct ImagePart {
    float height;
    std::string key;
    std::function<void()> prepare;
};

void AddImage(std::vector<ImagePart>& parts, const Image& image, const UiDrawInfo& info, const SpriteRef& sprite) {
    if (!sprite || !sprite->source()) return;
    // Sprites of one sheet share their source's raster.
    const int step = SpriteSource::StepFor(image.RasterScale(*sprite, info));
    char key[96];
    std::snprintf(key, sizeof key, "image %p %d %d", static_cast<const void*>(sprite->source().get()), step, info.grayscale ? 1 : 0);
    Weak<const Node> node(image.node());
    parts.push_back({sprite->source()->size().y * SpriteSource::ScaleOf(step), key, [node, &image, info, sprite] {
                         if (node.Get()) image.Prepare(info, sprite);
                     }});
}

// At the placed size, and at every raster step of the sweep above it up to `high` times that size:
// the steps below draw from the placed raster until they stay (SpriteSource::TextureFor).
void AddImageSwept(std::vector<ImagePart>& parts, const Image& image, const UiDrawInfo& info, const SpriteRef& sprite, float high) {
    AddImage(parts, image, info, sprite);
    if (!sprite || high <= 1.f) return;
    const float perPixelScale = image.RasterScale(*sprite, info) / info.pixelScale;
    const int first = SpriteSource::StepFor(perPixelScale * info.pixelScale) + 1;
    const int last = SpriteSource::StepFor(perPixelScale * info.pixelScale * high);
    for (int step = first; step <= last; ++step) {
        UiDrawInfo at = info;
        at.pixelScale = SpriteSource::ScaleOf(step) / perPixelScale;
        AddImage(parts, image, at, sprite);
    }
}

void QueueText(SpriteWarmupQueue& queue, const Text& text, const UiDrawInfo& info) {
    // Texts alike in font, size on screen, box and characters need their glyphs once.
    const TextSettings& t = text.settings();
    char head[160];
    std::snprintf(head, sizeof head, "text %p %.2f %.2f %d %.1f %.1f %.1f %.1f ", static_cast<const void*>(t.font.get()),
                  t.fontSize * info.pixelScale, t.outlineWidth * info.pixelScale, t.shadow ? 1 : 0, t.bestFit ? t.minSize : 0.f,
                  t.bestFit ? t.maxSize : 0.f, info.rect.width, info.rect.height);
    Weak<const Node> node(text.node());
    queue.Add(head + text.text(), [node, &text, info] {
        if (node.Get()) text.Prepare(info);
    });
}

// How much the sweeps that hold `n` scale it at their ends (1 and 1 outside every sweep).
std::pair<float, float> SweepOf(const Node& n, const std::vector<ScaleSweep>& sweeps) {
    float from = 1.f, to = 1.f;
    for (const ScaleSweep& s : sweeps)
        for (const Node* a = &n; a; a = a->parent())
            if (a == s.node) {
                from *= s.from, to *= s.to;
                break;
            }
    return {std::min(from, to), std::max(from, to)};
}

}  // namespace

void QueueScreenWarmup(SpriteWarmupQueue& queue, const Node& screenTemplate, const Canvas& layer,
                       const std::vector<ScaleSweep>& sweeps, const std::vector<ImageSprites>& shown) {
    std::vector<ImagePart> images;
    for (const UiPlacement& p : PlaceScreen(screenTemplate, layer)) {
        const auto [low, high] = SweepOf(*p.graphic->node(), sweeps);
        if (const auto* image = dynamic_cast<const Image*>(p.graphic)) {
            AddImageSwept(images, *image, p.info, image->sprite(), high);
            for (const ImageSprites& s : shown)
                if (s.image == image->node()->name())
                    for (const SpriteRef& sprite : s.sprites) AddImageSwept(images, *image, p.info, sprite, high);
        } else if (const auto* text = dynamic_cast<const Text*>(p.graphic)) {
            // Glyphs follow the size on screen pixel by pixel: a sweep's ends are prepared, the
            // sizes in between are made as it runs.
            for (float end : {1.f, low, high}) {
                UiDrawInfo at = p.info;
                at.pixelScale *= end;
                QueueText(queue, *text, at);
            }
        }
    }
    // Atlas pages are filled in shelves as tall as the first raster on them: rasters placed tallest
    // first share shelves, while a sweep's steps placed smallest first would each open a shelf (the
    // same rasters in that order took twice the page height).
    std::stable_sort(images.begin(), images.end(), [](const ImagePart& a, const ImagePart& b) { return a.height > b.height; });
    for (ImagePart& part : images) queue.Add(part.key, std::move(part.prepare));
}

}  // namespace engine
