// The pieces the desktop providers build their own overlays from (the house advert, the local
// store's confirmation): those overlays are the providers' nodes, made in code, not screen
// templates, so that the screens' vocabulary stays what the game defines.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TalvexFramework::overlay {

// The ink of the game's outlines and dark text.
inline const engine::Color kInk = engine::ColorFromHex("#2b1d14");
inline const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

// An image on `n` that lets touches through (`sprite` null: a plain colour).
engine::Image* AddImage(engine::Node* n, const char* sprite, engine::Color color,
                        engine::Image::Type type = engine::Image::Type::Simple);
// A text element of its own under `parent`, outlined in ink when `outline` > 0.
engine::Text* AddLabel(engine::Node* parent, const std::string& name, std::string_view text, glm::vec2 pos,
                       glm::vec2 size, float fontSize, engine::Color color, float outline = 0.f,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// How an overlay goes away: its panel shrinks back while its backdrop fades out, on the unscaled
// clock (the game may be paused under it); `done` runs once the panel is gone.
void PlayClose(engine::Node* panel, engine::Image* backdrop, float seconds, std::function<void()> done);

}  // namespace TalvexFramework::overlay
