// Prefab component types of the renderer (Camera, SpriteRenderer, TextMesh) and the field readers
// other layers share for sprites, materials and fonts. Call once at start-up, before prefabs load.
//
// Sprite fields: "sprite": "UI/gold" (a file), with "spriteName": "gold_pack_1" to take one sprite
// of a sheet. "material": a material path ("mat_grayscale"). "font": a font path.
#pragma once
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

namespace engine {

class JsonView;

void RegisterRenderComponents();

// Each reads its field(s) if present (returns true) and fails at the field for missing content.
bool ReadSpriteField(JsonView& v, SpriteRef& out);
bool ReadMaterialField(JsonView& v, MaterialRef& out);
bool ReadFontField(JsonView& v, FontRef& out);
// Anchors by name: "UpperLeft" ... "LowerRight".
bool ReadTextAnchorField(JsonView& v, const char* key, TextAnchor& out);

}  // namespace engine
