#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteSource.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct ImageBox {
    glm::vec2 min, max;    // the drawn area, local units
    glm::vec2 uv0, uv1;    // texture rectangle, top-left .. bottom-right
    TextureId texture = 0;
    float pixelScale = 1.f;
    glm::vec2 texel{0.f};  // one texel in texture coordinates
};

void Image::SetSprite(SpriteRef s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}
void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    amount = std::clamp(std::isnan(amount) ? 0.f : amount, 0.f, 1.f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool cw) {
    fillClockwise_ = cw;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool p) {
    preserveAspect_ = p;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool f) {
    fillCenter_ = f;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    ppuMultiplier_ = m > 0.f ? m : 1.f;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto* rt = rectTransform()) rt->SetSizeDelta(sprite_->size());
}

float Image::RasterScale(const Sprite& sprite, const UiDrawInfo& info) const {
    if (type_ == Type::Sliced) return info.pixelScale / ppuMultiplier_;
    return info.pixelScale * std::max(info.rect.width / std::max(1.f, sprite.size().x), info.rect.height / std::max(1.f, sprite.size().y));
}

void Image::Prepare(const UiDrawInfo& info, const SpriteRef& sprite) const {
    if (sprite) sprite->Resolve(RasterScale(*sprite, info), info.grayscale, SpriteAtlas::Group::Screen, true);
}

bool Image::NeedsRebuild(const UiDrawInfo& info) const {
    if (!sprite_) return builtTexture_ != 0;
    // A new raster step of an SVG (or a new device) gives another texture.
    const float scale = RasterScale(*sprite_, info);
    // The texture depends only on these: while none changed since the last check that found the
    // mesh current, it still is (the raster lookup is the costly part of a UI frame's check).
    RenderDevice* device = RenderDevice::Current();
    const uint64_t gen = device ? device->generation() : 0;
    const Checked key{sprite_.get(), scale, info.grayscale, gen, builtTexture_};
    if (key == checked_) return false;
    const SpriteTexture t = sprite_->Resolve(scale, info.grayscale, SpriteAtlas::Group::Screen);
    const bool rebuild = t.id != builtTexture_ || t.uv0 != builtUv0_;
    // A stand-in raster is checked again next frame, until the sprite's own replaces it.
    checked_ = rebuild || t.standIn ? Checked{} : key;
    return rebuild;
}

void Image::Populate(UiMesh& mesh, const UiDrawInfo& info) const {
    const Rect& r = info.rect;
    ImageBox b{r.min(), r.max(), {0.f, 0.f}, {1.f, 1.f}, 0, info.pixelScale};
    if (sprite_) {
        glm::vec2 sz = sprite_->size();
        if (preserveAspect_ && type_ != Type::Sliced && sz.x > 0 && sz.y > 0) {
            const float ra = sz.x / sz.y;
            const glm::vec2 c = r.center();
            glm::vec2 s = r.size();
            if (s.x / std::max(s.y, 1e-6f) > ra)
                s.x = s.y * ra;
            else
                s.y = s.x / ra;
            b.min = c - s * 0.5f;
            b.max = c + s * 0.5f;
        }
        const SpriteTexture t = sprite_->Resolve(RasterScale(*sprite_, info), info.grayscale, SpriteAtlas::Group::Screen);
        b.texture = t.id;
        b.uv0 = t.uv0;
        b.uv1 = t.uv1;
        b.texel = t.texel;
    }
    builtTexture_ = b.texture;
    builtUv0_ = b.uv0;
    mesh.BeginPart(b.texture);
    if (type_ == Type::Sliced && sprite_ && sprite_->hasBorder())
        PopulateSliced(mesh, b);
    else if (type_ == Type::Filled)
        PopulateFilled(mesh, b);
    else
        PopulateSimple(mesh, b);
}

namespace {
// A sprite whose borders meet (no centre pixels) still needs some centre to stretch: two texels,
// since a source rectangle thinner than a texel draws nothing (or garbage) on some devices.
void KeepCentreTexel(float t[4], float texel) {
    const float half = texel;
    if ((t[2] - t[1]) * (texel > 0 ? 1.f : -1.f) < 2.f * std::abs(half)) {
        const float mid = 0.5f * (t[1] + t[2]);
        t[1] = mid - half;
        t[2] = mid + half;
    }
}
}  // namespace

void Image::PopulateSimple(UiMesh& m, const ImageBox& b) const { m.AddRect(b.min, b.max, b.uv0, b.uv1); }

void Image::PopulateSliced(UiMesh& m, const ImageBox& b) const {
    const glm::vec4 bpx = sprite_->border();  // l, b, r, t in sprite pixels
    float bl = bpx.x / ppuMultiplier_, bb = bpx.y / ppuMultiplier_, br = bpx.z / ppuMultiplier_, bt = bpx.w / ppuMultiplier_;
    const glm::vec2 size = b.max - b.min;
    // Borders larger than the box shrink together so the corners still meet.
    if (bl + br > size.x && bl + br > 0) {
        const float k = size.x / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > size.y && bb + bt > 0) {
        const float k = size.y / (bb + bt);
        bb *= k, bt *= k;
    }
    const float x[4] = {b.min.x, b.min.x + bl, b.max.x - br, b.max.x};
    const float y[4] = {b.min.y, b.min.y + bb, b.max.y - bt, b.max.y};
    const glm::vec2 sz = sprite_->size();
    const glm::vec2 du = (b.uv1 - b.uv0) / glm::max(sz, glm::vec2(1.f));
    float u[4] = {b.uv0.x, b.uv0.x + bpx.x * du.x, b.uv1.x - bpx.z * du.x, b.uv1.x};
    float v[4] = {b.uv1.y, b.uv1.y - bpx.y * du.y, b.uv0.y + bpx.w * du.y, b.uv0.y};  // bottom row first
    KeepCentreTexel(u, b.texel.x);
    KeepCentreTexel(v, -b.texel.y);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            m.AddRect({x[i], y[j]}, {x[i + 1], y[j + 1]}, {u[i], v[j + 1]}, {u[i + 1], v[j]});
        }
}

void Image::PopulateFilled(UiMesh& m, const ImageBox& b) const {
    const float f = fillAmount_;
    if (f <= 0.f) return;
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - b.min) / glm::max(b.max - b.min, glm::vec2(1e-6f));
        return glm::vec2(b.uv0.x + (b.uv1.x - b.uv0.x) * t.x, b.uv1.y + (b.uv0.y - b.uv1.y) * t.y);
    };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        glm::vec2 mn = b.min, mx = b.max;
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        const float len = (b.max[axis] - b.min[axis]) * f;
        if (fillOrigin_ == 1)
            mn[axis] = b.max[axis] - len;  // from the right / the top
        else
            mx[axis] = b.min[axis] + len;
        const glm::vec2 a = uvAt({mn.x, mx.y}), c = uvAt({mx.x, mn.y});
        m.AddRect(mn, mx, a, c);
        return;
    }
    // Radial 360: a fan from the centre over the swept angle, split at the box's corners so every
    // outer edge lies on the box.
    const glm::vec2 c = (b.min + b.max) * 0.5f, h = (b.max - b.min) * 0.5f;
    if (h.x <= 0 || h.y <= 0) return;
    constexpr float kPi = 3.14159265358979f;
    const float startDeg[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = startDeg[std::clamp(fillOrigin_, 0, 3)] * kPi / 180.f;
    const float sweep = f * 2.f * kPi;
    const float dir = fillClockwise_ ? -1.f : 1.f;
    auto boundary = [&](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-7f ? h.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-7f ? h.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    std::vector<float> ts = {0.f, sweep};
    const float corners[4] = {std::atan2(h.y, h.x), std::atan2(h.y, -h.x), std::atan2(-h.y, -h.x), std::atan2(-h.y, h.x)};
    for (float ca : corners) {
        // Offset along the sweep at which this corner is passed.
        float t = dir > 0 ? ca - start : start - ca;
        t = std::fmod(t, 2.f * kPi);
        if (t < 0) t += 2.f * kPi;
        if (t > 0.f && t < sweep) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    const int centre = m.partVertexCount();
    m.AddVert(c, uvAt(c));
    int prev = -1;
    for (float t : ts) {
        const glm::vec2 p = boundary(start + dir * t);
        const int idx = m.partVertexCount();
        m.AddVert(p, uvAt(p));
        if (prev >= 0) m.AddTriangle(centre, prev, idx);
        prev = idx;
    }
}

}  // namespace engine
