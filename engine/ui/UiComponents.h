// Prefab component types of the UI (and, through RegisterRenderComponents, of the renderer). Call
// once at start-up, before prefabs load. Field names follow the components' setters:
//   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
//    "sizeDelta": [0, 120], "anchoredPosition": [0, -20]}        (or "offsetMin"/"offsetMax")
//   {"type": "Image", "sprite": "UI/shoppack2", "spriteName": "gem_pack_1", "color": "#ffffff",
//    "imageType": "Simple" | "Sliced" | "Filled", "fillMethod", "fillAmount", "fillOrigin",
//    "fillClockwise", "preserveAspect", "fillCenter", "pixelsPerUnitMultiplier", "raycastTarget",
//    "material"}
//   {"type": "Text", "text": "Level 1", "fontSize": 36, "alignment": "MiddleCenter", "color": ...,
//    "outlineColor", "outlineWidth", "shadowColor", "shadowOffset", "bestFit": [min, max], ...}
//   {"type": "Button", "interactable": true, "targetGraphic": "path/in/prefab", "pressedScale": 0.95}
// and Canvas, RawImage, Mask, Toggle, ToggleGroup, ScrollRect, GridLayoutGroup, ContentSizeFitter,
// EventTrigger (see UiComponents.cpp for every field).
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
