// A sprite (or a plain colour without one) in a UI box: simple (stretched, or aspect-kept), nine-
// sliced by the sprite's borders, or filled horizontally, vertically or radially (360 degrees)
// by a fill amount in 0..1.
#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    ENGINE_COMPONENT(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal Left=0 Right=1; Vertical Bottom=0 Top=1; Radial360 Bottom=0 Right=1
    // Top=2 Left=3.

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s);
    void SetAnimatedSprite(const std::string& name) override { SetSprite(Sprites::LoadNamed(name)); }
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f);
    // Layout units per sprite pixel for sliced borders (1: borders keep their pixel size).
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);
    // Sizes the box to the sprite's pixel size.
    void SetNativeSize();

    void Prepare(const UiDrawInfo& info) const override { Prepare(info, sprite_); }
    // The raster `sprite` needs when this image shows it at `info` (for sprites a screen sets at
    // run time, such as a card's portrait).
    void Prepare(const UiDrawInfo& info, const SpriteRef& sprite) const;
    // Target pixels per sprite pixel of `sprite` drawn in this image at `info`.
    float RasterScale(const Sprite& sprite, const UiDrawInfo& info) const;

protected:
    void Populate(UiMesh& mesh, const UiDrawInfo& info) const override;
    bool NeedsRebuild(const UiDrawInfo& info) const override;

private:
    void PopulateSimple(UiMesh& m, const struct ImageBox& b) const;
    void PopulateSliced(UiMesh& m, const struct ImageBox& b) const;
    void PopulateFilled(UiMesh& m, const struct ImageBox& b) const;

    SpriteRef sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float ppuMultiplier_ = 1.f;
    // What the mesh was built with: sprites share atlas pages, so the texture alone does not tell
    // one raster step from another.
    mutable TextureId builtTexture_ = 0;
    mutable glm::vec2 builtUv0_{0.f};
    // What the last texture check saw when it found the mesh current.
    struct Checked {
        const Sprite* sprite = nullptr;
        float scale = -1.f;
        bool grayscale = false;
        uint64_t generation = 0;
        TextureId built = 0;
        bool operator==(const Checked&) const = default;
    };
    mutable Checked checked_;
};

}  // namespace engine
