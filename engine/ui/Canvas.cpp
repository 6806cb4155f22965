#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    // Expand: the whole reference box stays visible; the longer side gains room.
    if (match < 0.f) return std::min(screen.x / reference.x, screen.y / reference.y);
    // Blend in log space so halving one side and doubling the other cancel out.
    const float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(node()); }

bool Canvas::isRootCanvas() const {
    for (Node* p = node()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

glm::vec2 Canvas::size() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : glm::vec2(0.f);
}

void Canvas::Refresh() {
    if (screenVersion_ == Screen::version() && fitted_.reference == referenceResolution &&
        fitted_.match == matchWidthOrHeight && rectTransform())
        return;  // nothing changed: the layout pass calls this every frame
    screenVersion_ = Screen::version();
    fitted_ = {referenceResolution, matchWidthOrHeight};
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) rt = node()->AddComponent<RectTransform>();
    const glm::vec2 screen(Screen::size());
    scale_ = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    rt->KeepingPositions([&] {
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(screen / scale_);
    });
    // UI world space is screen pixels: the canvas sits at the screen centre, scaled.
    node()->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.f});
    node()->SetLocalScale({scale_, scale_, scale_});
}

void Canvas::Awake() {
    if (!rectTransform()) node()->AddComponent<RectTransform>();
    Refresh();
}

void Canvas::OnEnable() {
    UiService::Of(World::Current()).Register(this);
    Refresh();
}

void Canvas::OnDisable() {
    if (auto* s = World::Current().FindService<UiService>()) s->Unregister(this);
}

}  // namespace engine
