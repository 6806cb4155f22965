/*
 * Builds the images and labels of overlays made in code, and plays the animation that closes them.
 * Both builders turn raycasts off on what they add, so a caller that wants an element to take
 * touches switches them on through the returned pointer.
 */
#include "services/ProviderOverlayParts.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectExtensions.h"

namespace TalvexFramework::overlay {

engine::Image* AddImage(engine::Node* n, const char* sprite, engine::Color color, engine::Image::Type type) {
    auto* img = n->AddComponent<engine::Image>();
    if (sprite) img->SetSprite(engine::Sprites::LoadNamed(sprite));
    img->SetColor(color);
    img->SetType(type);
    img->SetRaycastTarget(false);
    return img;
}

engine::Text* AddLabel(engine::Node* parent, const std::string& name, std::string_view text, glm::vec2 pos,
                       glm::vec2 size, float fontSize, engine::Color color, float outline, engine::TextAnchor align) {
    engine::Node* n = engine::CreateUiNode(name, parent, pos, size);
    auto* t = n->AddComponent<engine::Text>();
    t->SetText(std::string(text));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    if (outline > 0.f) t->SetOutline(kInk, outline);
    t->SetRaycastTarget(false);
    return t;
}

void PlayClose(engine::Node* panel, engine::Image* backdrop, float seconds, std::function<void()> done) {
    // Stops the tweens already running on the panel, such as one still scaling it, so that none
    // competes with the shrink.
    engine::Tweens::Kill(panel);
    engine::Tweens::Scale(panel, 0.6f, seconds).SetEase(engine::Ease::InBack).SetUnscaled().OnComplete(std::move(done));
    // Each step reads the colour again and changes only its alpha, so the tint stays as it was
    // while the fade runs from the current alpha to 0.
    engine::Tweens::To([backdrop] { return backdrop->color().a; },
                       [backdrop](float a) {
                           engine::Color c = backdrop->color();
                           c.a = a;
                           backdrop->SetColor(c);
                       },
                       0.f, seconds)
        .SetUnscaled()
        .SetTarget(backdrop);
}

}  // namespace TalvexFramework::overlay
