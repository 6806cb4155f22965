/*
 * Teaches ComponentRegistry how to fill the renderer's components from prefab JSON. Each
 * registered reader takes its fields from the JsonView and applies the ones that are present, so
 * an absent field leaves the component as it was. The shared Read...Field functions follow the
 * same rule through their return value, and turn an AssetError into a failure at the JSON field
 * that named the asset.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/AssetError.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Layers.h"

namespace engine {

// Without "sprite" the result is false and `out` is untouched. An empty path counts as present and
// yields null, which lets a prefab ask for no sprite; "spriteName" is then ignored.
bool ReadSpriteField(JsonView& v, SpriteRef& out) {
    std::string path, name;
    const bool hasPath = v.Get("sprite", path);
    const bool hasName = v.Get("spriteName", name);
    if (!hasPath) {
        if (hasName) v.Fail("spriteName", "\"spriteName\" needs \"sprite\", the sheet it is taken from");
        return false;
    }
    if (path.empty()) {
        out = nullptr;
        return true;
    }
    try {
        out = name.empty() ? Sprites::Load(path) : Sprites::LoadSubSprite(path, name);
    } catch (const AssetError& e) {
        v.Fail("sprite", e.what());
    }
    // A null result is reported against "spriteName", apart from the load errors above, which are
    // reported against "sprite".
    if (!out) v.Fail("spriteName", "sheet \"" + path + "\" has no sprite \"" + name + "\"");
    return true;
}

bool ReadMaterialField(JsonView& v, MaterialRef& out) {
    std::string path;
    if (!v.Get("material", path)) return false;
    // As with sprites, an empty path is a present field that hands the caller a null material.
    if (path.empty()) {
        out = nullptr;
        return true;
    }
    try {
        out = Materials::Load(path);
    } catch (const AssetError& e) {
        v.Fail("material", e.what());
    }
    return true;
}

// An empty path has no special meaning here, unlike for sprites and materials: it goes to
// Font::Load like any other.
bool ReadFontField(JsonView& v, FontRef& out) {
    std::string path;
    if (!v.Get("font", path)) return false;
    try {
        out = Font::Load(path);
    } catch (const AssetError& e) {
        v.Fail("font", e.what());
    }
    return true;
}

bool ReadTextAnchorField(JsonView& v, const char* key, TextAnchor& out) {
    int a = static_cast<int>(out);
    // The number is cast straight to TextAnchor, so this list must keep the order of the enum's
    // values.
    if (!v.GetEnum(key, a, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                            "LowerLeft", "LowerCenter", "LowerRight"}))
        return false;
    out = static_cast<TextAnchor>(a);
    return true;
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, JsonView& v, PrefabContext&) {
        v.Get("orthographicSize", c.orthographicSize);
        v.Get("nearClipPlane", c.nearClipPlane);
        v.Get("farClipPlane", c.farClipPlane);
        v.Get("depth", c.depth);
        v.Get("backgroundColor", c.backgroundColor);
        v.Get("rect", c.rect);
        int clear = static_cast<int>(c.clearFlags);
        if (v.GetEnum("clearFlags", clear, {"SolidColor", "DepthOnly", "Nothing"}))
            c.clearFlags = static_cast<CameraClearFlags>(clear);
        std::vector<std::string> layers;
        if (v.Get("cullingMask", layers)) {
            // The list replaces the default mask instead of adding to it. Layers 0 and 5 give 1 |
            // 32 = 33, and an empty list gives 0, a camera that draws no renderers.
            c.cullingMask = 0;
            for (const auto& name : layers) {
                if (name == "Everything") {
                    c.cullingMask = 0xffffffffu;
                    // Goes on with the list, so the names after "Everything" are still checked.
                    continue;
                }
                const int l = Layers::NameToLayer(name);
                if (l < 0) v.Fail("cullingMask", "unknown layer \"" + name + "\"");
                c.cullingMask |= 1u << l;
            }
        }
        glm::vec2 size;
        if (v.Get("targetTexture", size)) {
            // Tested before the casts below, which cut off fractions: 0.5 would become a width of
            // 0, while 256.9 passes and becomes 256.
            if (size.x < 1 || size.y < 1) v.Fail("targetTexture", "a render texture needs a size of at least 1 x 1");
            // Having a target makes RenderFrame draw this camera before the screen cameras, and
            // mainCamera's search of the camera list passes over it.
            c.targetTexture = std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
        }
    });
    ComponentRegistry::Register<RenderModelTo2D>("RenderModelTo2D", [](RenderModelTo2D& r, JsonView& v, PrefabContext&) {
        // These three fields do not act on the camera by themselves; ApplyView copies them over,
        // and EnsureCamera calls it.
        v.Get("orthographicSize", r.orthographicSize);
        v.Get("cameraOffset", r.cameraOffset);
        v.Get("backgroundColor", r.backgroundColor);
        glm::vec2 size;
        if (v.Get("textureSize", size)) {
            if (size.x < 1 || size.y < 1) v.Fail("textureSize", "a render texture needs a size of at least 1 x 1");
            r.SetTextureSize(static_cast<int>(size.x), static_cast<int>(size.y));
        }
    });
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, JsonView& v, PrefabContext&) {
        SpriteRef sprite;
        if (ReadSpriteField(v, sprite)) s.SetSprite(sprite);
        // Starts from the current colour, as do the enum values below, and the setter runs only
        // when the field was there.
        Color c = s.color();
        if (v.Get("color", c)) s.SetColor(c);
        bool b = false;
        if (v.Get("flipX", b)) s.SetFlipX(b);
        if (v.Get("flipY", b)) s.SetFlipY(b);
        int order = 0;
        if (v.Get("sortingOrder", order)) s.SetSortingOrder(order);
        int plane = static_cast<int>(s.plane());
        if (v.GetEnum("plane", plane, {"XY", "ZY"})) s.SetPlane(static_cast<SpritePlane>(plane));
        int mode = static_cast<int>(s.drawMode());
        if (v.GetEnum("drawMode", mode, {"Simple", "Sliced"})) s.SetDrawMode(static_cast<SpriteDrawMode>(mode));
        glm::vec2 size;
        if (v.Get("size", size)) s.SetSize(size);
        MaterialRef m;
        if (ReadMaterialField(v, m)) s.SetMaterial(m);
    });
    ComponentRegistry::Register<TextMesh>("TextMesh", [](TextMesh& t, JsonView& v, PrefabContext&) {
        std::string text;
        if (v.Get("text", text)) t.SetText(text);
        float size = 0;
        if (v.Get("fontSize", size)) t.SetFontSize(size);
        FontRef f;
        if (ReadFontField(v, f)) t.SetFont(f);
        Color c = t.color();
        if (v.Get("color", c)) t.SetColor(c);
        TextAnchor a = t.anchor();
        if (ReadTextAnchorField(v, "anchor", a)) t.SetAnchor(a);
        float width = 0;
        Color oc = t.outlineColor();
        // Both fields are read before the test; joining the calls with || would skip the colour
        // whenever a width was given.
        const bool w = v.Get("outlineWidth", width);
        const bool col = v.Get("outlineColor", oc);
        // A width alone keeps the current outline colour. A colour alone sets the width to 0.05,
        // whatever it was before.
        if (w || col) t.SetOutline(w ? width : 0.05f, oc);
        int order = 0;
        if (v.Get("sortingOrder", order)) t.SetSortingOrder(order);
        MaterialRef m;
        if (ReadMaterialField(v, m)) t.SetMaterial(m);
    });
}

}  // namespace engine
