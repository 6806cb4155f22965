// A screen layer: the root of a tree of UI elements drawn over the cameras, scaled from a reference
// resolution (1920 x 1080 by default) by matching the screen's width or height (or a blend, in log
// space). UI world space is screen pixels from the bottom-left: the canvas node sits at the screen
// centre with the scale factor as its scale, and its box is the screen size divided by the scale.
// Canvases draw in increasing sorting order, then in scene order.
#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    ENGINE_COMPONENT(Canvas)

    glm::vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.f;  // 0: match width, 1: match height; below 0: expand (fit both)
    int sortingOrder = 0;
    Camera* worldCamera = nullptr;   // drawn with this camera; screen space still

    // Scale factor from layout units to screen pixels.
    float scaleFactor() const { return scale_; }
    // The canvas size in layout units.
    glm::vec2 size() const;
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

    // Refits to the screen (the layout pass calls it when the screen changes).
    void Refresh();
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override { worldCamera = map.Remap(worldCamera); }

private:
    float scale_ = 1.f;
    uint64_t screenVersion_ = 0;
    struct Fitted {
        glm::vec2 reference{0.f};
        float match = -1.f;
    } fitted_;
};

}  // namespace engine
