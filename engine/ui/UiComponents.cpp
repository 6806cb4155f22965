/*
 * Teaches the prefab loader to build UI components from JSON by registering one reader per type
 * name. A reader gets a freshly made component, its JSON object and the prefab context, and
 * applies the fields in the order written here, whatever their order in the JSON. Plain data
 * members are read in place, while values behind setters are read into a local and passed on only
 * when the field was present. References to other components go through the context, which takes
 * the address of the pointer and fills it in later. Graphics and selectables share the helpers for
 * their common fields.
 */
#include "engine/ui/UiComponents.h"

#include "engine/render/RenderComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Shared by Image, RawImage and Text. Each setter runs only when its field was read, so a missing
// field leaves the component's default and triggers no needless change.
void ReadGraphic(Graphic& g, JsonView& v) {
    Color c = g.color();
    if (v.Get("color", c)) g.SetColor(c);
    bool rt = g.raycastTarget();
    if (v.Get("raycastTarget", rt)) g.SetRaycastTarget(rt);
    MaterialRef m;
    if (ReadMaterialField(v, m)) g.SetMaterial(m);
}

// Shared by Button and Toggle. targetGraphic is handed over as a reference to the pointer itself,
// because the graphic it names may not exist yet while this component is being read.
void ReadSelectable(Selectable& s, JsonView& v, PrefabContext& ctx) {
    bool on = s.interactable();
    if (v.Get("interactable", on)) s.SetInteractable(on);
    ctx.ComponentRef(v, "targetGraphic", s.targetGraphicRef());
    v.Get("pressedScale", s.pressedScale);
    // Asks first, so a prefab without a "colors" object keeps the whole default set; inside the
    // object, a single colour can be given alone.
    if (v.HasObject("colors")) {
        JsonView& c = v.Object("colors");
        c.Get("normalColor", s.colors.normalColor);
        c.Get("highlightedColor", s.colors.highlightedColor);
        c.Get("pressedColor", s.colors.pressedColor);
        c.Get("disabledColor", s.colors.disabledColor);
        c.Get("fadeDuration", s.colors.fadeDuration);
    }
}

}  // namespace

void RegisterUiComponents() {
    RegisterRenderComponents();
    ComponentRegistry::Register<RectTransform>("RectTransform", [](RectTransform& r, JsonView& v, PrefabContext&) {
        // Both corners start from the current anchors because SetAnchors takes the pair: a prefab
        // giving only "anchorMin": [0, 0] keeps its present maximum. The two reads are separate
        // initialisers, so the second is not skipped when the first succeeds.
        glm::vec2 a = r.anchorMin(), b = r.anchorMax();
        const bool hasMin = v.Get("anchorMin", a), hasMax = v.Get("anchorMax", b);
        if (hasMin || hasMax) r.SetAnchors(a, b);
        glm::vec2 p;
        if (v.Get("pivot", p)) r.SetPivot(p);
        if (v.Get("sizeDelta", p)) r.SetSizeDelta(p);
        glm::vec3 ap;
        if (v.Get("anchoredPosition", ap)) r.SetAnchoredPosition3D(ap);
        // The offsets come after pivot, size and position, so they are applied to a rectangle that
        // already has those.
        if (v.Get("offsetMin", p)) r.SetOffsetMin(p);
        if (v.Get("offsetMax", p)) r.SetOffsetMax(p);
    });
    ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& c, JsonView& v, PrefabContext&) {
        v.Get("referenceResolution", c.referenceResolution);
        v.Get("matchWidthOrHeight", c.matchWidthOrHeight);
        v.Get("sortingOrder", c.sortingOrder);
    });
    ComponentRegistry::Register<Image>("Image", [](Image& img, JsonView& v, PrefabContext&) {
        ReadGraphic(img, v);
        SpriteRef s;
        if (ReadSpriteField(v, s)) img.SetSprite(s);
        // GetEnum yields the position of the name in the list, which is cast straight to the enum:
        // "Sliced" gives 1. The names must stay in the order of the enumerators, here and in the
        // other GetEnum calls below.
        int t = static_cast<int>(img.type());
        if (v.GetEnum("imageType", t, {"Simple", "Sliced", "Filled"})) img.SetType(static_cast<Image::Type>(t));
        int m = static_cast<int>(img.fillMethod());
        if (v.GetEnum("fillMethod", m, {"Horizontal", "Vertical", "Radial360"}))
            img.SetFillMethod(static_cast<Image::FillMethod>(m));
        float f = 0;
        if (v.Get("fillAmount", f)) img.SetFillAmount(f);
        int origin = 0;
        if (v.Get("fillOrigin", origin)) img.SetFillOrigin(origin);
        // One variable serves several fields. That works because it is used only right after a
        // successful read, so a value left from an earlier field never reaches a setter.
        bool b = false;
        if (v.Get("fillClockwise", b)) img.SetFillClockwise(b);
        if (v.Get("preserveAspect", b)) img.SetPreserveAspect(b);
        if (v.Get("fillCenter", b)) img.SetFillCenter(b);
        if (v.Get("pixelsPerUnitMultiplier", f)) img.SetPixelsPerUnitMultiplier(f);
        // Last, so that the sprite and the pixels-per-unit multiplier are already set when the
        // size is taken from them. An explicit false does nothing.
        if (v.Get("nativeSize", b) && b) img.SetNativeSize();
    });
    ComponentRegistry::Register<RawImage>("RawImage", [](RawImage& img, JsonView& v, PrefabContext&) {
        ReadGraphic(img, v);
        glm::vec4 uv;
        if (v.Get("uvRect", uv)) img.SetUvRect(uv);
    });
    ComponentRegistry::Register<Text>("Text", [](Text& t, JsonView& v, PrefabContext&) {
        ReadGraphic(t, v);
        std::string s;
        if (v.Get("text", s)) t.SetText(s);
        FontRef f;
        if (ReadFontField(v, f)) t.SetFont(f);
        float size = 0;
        if (v.Get("fontSize", size)) t.SetFontSize(size);
        TextAnchor a = t.alignment();
        if (ReadTextAnchorField(v, "alignment", a)) t.SetAlignment(a);
        if (v.Get("lineSpacing", size)) t.SetLineSpacing(size);
        int mode = 0;
        if (v.GetEnum("horizontalOverflow", mode, {"Wrap", "Overflow"}))
            t.SetHorizontalOverflow(static_cast<HorizontalWrapMode>(mode));
        if (v.GetEnum("verticalOverflow", mode, {"Truncate", "Overflow"}))
            t.SetVerticalOverflow(static_cast<VerticalWrapMode>(mode));
        glm::vec2 fit;
        // The field is a pair, smallest then largest size, and its presence alone turns best fit
        // on: [12, 36] lets the text range from 12 to 36.
        if (v.Get("bestFit", fit)) t.SetBestFit(true, fit.x, fit.y);
        Color oc = t.outlineColor();
        float ow = 0;
        const bool hasW = v.Get("outlineWidth", ow), hasC = v.Get("outlineColor", oc);
        // Either field switches the outline on. A colour alone gets width 3, the default of
        // SetOutline; a width alone keeps the current colour, and an explicit width of 0 is passed
        // on and turns the outline off.
        if (hasW || hasC) t.SetOutline(oc, hasW ? ow : 3.f);
        // Starting values for a shadow given only in part: "shadowOffset": [2, -2] alone yields
        // this dark colour at 0.8 alpha. With neither field present SetShadow is not called.
        Color sc(0.17f, 0.11f, 0.08f, 0.8f);
        glm::vec2 so(3.f, -3.f);
        const bool hasSc = v.Get("shadowColor", sc), hasSo = v.Get("shadowOffset", so);
        if (hasSc || hasSo) t.SetShadow(sc, so);
    });
    ComponentRegistry::Register<Mask>("Mask", [](Mask& m, JsonView& v, PrefabContext&) {
        v.Get("showMaskGraphic", m.showMaskGraphic);
    });
    ComponentRegistry::Register<Button>("Button", [](Button& b, JsonView& v, PrefabContext& ctx) { ReadSelectable(b, v, ctx); });
    ComponentRegistry::Register<Toggle>("Toggle", [](Toggle& t, JsonView& v, PrefabContext& ctx) {
        ReadSelectable(t, v, ctx);
        bool on = t.isOn();
        // Silent, so building a prefab does not fire onValueChanged. The graphic and the group
        // below are written through raw references that skip SetGraphic and SetGroup;
        // Toggle::OnEnable then joins the group and shows the graphic.
        if (v.Get("isOn", on)) t.SetIsOnWithoutNotify(on);
        ctx.ComponentRef(v, "graphic", t.graphicRef());
        ctx.ComponentRef(v, "group", t.groupRef());
    });
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, JsonView& v, PrefabContext&) {
        v.Get("allowSwitchOff", g.allowSwitchOff);
    });
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, JsonView& v, PrefabContext& ctx) {
        ctx.ComponentRef(v, "content", s.content);
        ctx.ComponentRef(v, "viewport", s.viewport);
        v.Get("horizontal", s.horizontal);
        v.Get("vertical", s.vertical);
        int m = static_cast<int>(s.movementType);
        if (v.GetEnum("movementType", m, {"Unrestricted", "Elastic", "Clamped"}))
            s.movementType = static_cast<ScrollRect::MovementType>(m);
        v.Get("elasticity", s.elasticity);
        v.Get("inertia", s.inertia);
        v.Get("decelerationRate", s.decelerationRate);
        v.Get("scrollSensitivity", s.scrollSensitivity);
    });
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, JsonView& v, PrefabContext&) {
        glm::vec4 pad;
        // The four numbers fill the padding's members in their declared order, so reordering those
        // members would change the meaning of existing prefabs.
        if (v.Get("padding", pad)) g.padding = {pad.x, pad.y, pad.z, pad.w};
        v.Get("cellSize", g.cellSize);
        v.Get("spacing", g.spacing);
        int e = static_cast<int>(g.startCorner);
        if (v.GetEnum("startCorner", e, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}))
            g.startCorner = static_cast<GridLayoutGroup::Corner>(e);
        // The same variable is loaded afresh from each field before its read, so a missing field
        // is never given the index of the previous one.
        e = static_cast<int>(g.startAxis);
        if (v.GetEnum("startAxis", e, {"Horizontal", "Vertical"})) g.startAxis = static_cast<GridLayoutGroup::Axis>(e);
        ReadTextAnchorField(v, "childAlignment", g.childAlignment);
        e = static_cast<int>(g.constraint);
        if (v.GetEnum("constraint", e, {"Flexible", "FixedColumnCount", "FixedRowCount"}))
            g.constraint = static_cast<GridLayoutGroup::Constraint>(e);
        v.Get("constraintCount", g.constraintCount);
    });
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& f, JsonView& v, PrefabContext&) {
        int e = 0;
        if (v.GetEnum("horizontalFit", e, {"Unconstrained", "PreferredSize"}))
            f.horizontalFit = static_cast<ContentSizeFitter::FitMode>(e);
        if (v.GetEnum("verticalFit", e, {"Unconstrained", "PreferredSize"}))
            f.verticalFit = static_cast<ContentSizeFitter::FitMode>(e);
    });
    // Registered without a reader: the type can be named in a prefab but takes no fields of its
    // own.
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
}

}  // namespace engine
