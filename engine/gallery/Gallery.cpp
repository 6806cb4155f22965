/*
 * Builds a demonstration screen of the UI widgets together with a small 2D world behind it.
 * BuildGallery makes the world, a second camera that renders into a texture, and a canvas whose
 * grid holds six panels, each filled by its own function. Some of these functions store pointers
 * to their widgets in a GalleryAnimator on the canvas, which moves them from the clock every
 * frame. Small helpers create the images, labels and buttons, so the panel code is mostly
 * positions and sizes. The pointers must be filled in before the first Update.
 */
#include "engine/gallery/Gallery.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectExtensions.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

const Color kInk = ColorFromHex("#2b1d14");
const Color kCream = ColorFromHex("#fff1d6");
const Color kGreen = ColorFromHex("#58c236");
const Color kOrange = ColorFromHex("#f59a23");
const Color kBlue = ColorFromHex("#3b8fe8");
const Color kRed = ColorFromHex("#ff3c3c");
const Color kPurple = ColorFromHex("#a25bd0");
// Indexed with i % 5 by the scroll cards, so the count of five is tied to that code.
const Color kRarity[5] = {Rgb255(180, 180, 180), Rgb255(39, 120, 255), Rgb255(251, 147, 0), Rgb255(213, 0, 255),
                          Rgb255(255, 60, 60)};

// Takes names relative to the "ui/" folder, so S("star") loads "ui/star".
SpriteRef S(const char* name) { return Sprites::Load(std::string("ui/") + name); }

RectTransform* Box(Node* n) { return n->GetComponent<RectTransform>(); }

// Adds the image to an existing node and returns it, so callers can chain one more setting. The
// sprite may be null, which the panels use for plain tinted boxes.
Image* Img(Node* n, SpriteRef sprite, Color color = Colors::White, Image::Type type = Image::Type::Simple) {
    auto* img = n->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    img->SetColor(color);
    img->SetType(type);
    return img;
}

Text* Label(Node* parent, const std::string& name, const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
            Color color = kInk, TextAnchor align = TextAnchor::MiddleCenter, float outline = 0.f) {
    Node* n = CreateUiNode(name, parent, pos, size);
    auto* t = n->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    // An outline of 0, the default, leaves the text without one; a positive width is drawn in the
    // ink colour.
    if (outline > 0.f) t->SetOutline(kInk, outline);
    // Labels lie over buttons and toggles, so they must not catch the pointer meant for the widget
    // beneath.
    t->SetRaycastTarget(false);
    return t;
}

// A cream panel with a purple title tag.
Node* Panel(Node* parent, const std::string& name, const std::string& title) {
    // The size equals the grid cell in BuildGallery, and the contents of each panel are placed by
    // hand for it, so the two have to change together. The position stays zero because the grid
    // sets it.
    Node* p = CreateUiNode(name, parent, {0, 0}, {600, 430});
    Img(p, S("panel"), Colors::White, Image::Type::Sliced);
    Node* tag = CreateUiNode("title", p, {0, -10}, {360, 64}, {0.5f, 1.f}, {0.5f, 0.5f});
    Img(tag, S("panel_header"), Colors::White, Image::Type::Sliced)->SetPixelsPerUnitMultiplier(1.4f);
    Label(tag, "txt_title", title, {0, 2}, {340, 56}, 34, Colors::White, TextAnchor::MiddleCenter, 3.f);
    return p;
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& text, glm::vec2 pos, glm::vec2 size, Color c) {
    Node* b = CreateUiNode(name, parent, pos, size);
    Img(b, S("button"), c, Image::Type::Sliced);
    auto* btn = b->AddComponent<Button>();
    btn->pressedScale = 0.94f;
    // The text box is smaller than the button by 20 and 16: a 190 by 84 button gets a 170 by 68
    // label.
    Label(b, "txt", text, {0, 4}, size - glm::vec2(20, 16), 34, Colors::White, TextAnchor::MiddleCenter, 3.f);
    return btn;
}

// Animates the gallery: fills sweep, a button shows its pressed feedback, a card turns.
class GalleryAnimator : public Component {
public:
    ENGINE_COMPONENT(GalleryAnimator)
    Image* horizontal = nullptr;
    // The panel functions fill in the widgets from here on; the animator owns none of them.
    Image* vertical = nullptr;
    Image* radial = nullptr;
    // The dark overlay on the card, which shrinks as the cooldown runs down.
    Image* cooldown = nullptr;
    Text* radialText = nullptr;
    Text* barText = nullptr;
    // The button that is pressed by code, without a real pointer.
    Button* pulse = nullptr;
    // Parent of the preview model. Turning it changes what the second camera draws into the
    // texture.
    Node* turning = nullptr;
    // Holds the lane and not the root of the world tree. The main camera is a child of that root,
    // so moving the root would carry the camera along.
    Node* worldRoot = nullptr;
    // An empty rectangle in the world panel that marks where the lane should appear.
    Node* window = nullptr;
    Camera* camera = nullptr;

    // Everything except the camera, window and worldRoot group is used without a null check, so
    // the images, texts, button and turning node must be set before the first frame. Values come
    // from the absolute time, not from steps, so they do not drift with the frame rate.
    void Update() override {
        const float t = Time::time();
        // A sine moved into 0..1; the phase keeps the bars from moving in step.
        auto wave = [t](float speed, float phase) { return 0.5f + 0.5f * std::sin(t * speed + phase); };
        // Stays within 0.15 and 0.95, so the bar never looks quite empty or full. At time 0 the
        // wave is 0.5 and the fill 0.55, shown as 55%.
        const float h = 0.15f + 0.8f * wave(0.9f, 0.f);
        horizontal->SetFillAmount(h);
        barText->SetText(std::to_string(static_cast<int>(std::lround(h * 100))) + "%");
        vertical->SetFillAmount(0.2f + 0.75f * wave(1.3f, 1.f));
        // One turn takes 4 seconds. It starts at 0.62 and so wraps to 0 for the first time after
        // 0.38 / 0.25 = 1.52 seconds.
        const float r = std::fmod(t * 0.25f + 0.62f, 1.f);
        radial->SetFillAmount(r);
        // Cut off rather than rounded, so the text goes from 99% to 0% and does not show 100%.
        radialText->SetText(std::to_string(static_cast<int>(r * 100)) + "%");
        // Runs backwards, from 1 down to 0 in 5 seconds, then jumps to full again. It starts at 1
        // - 0.35 = 0.65.
        cooldown->SetFillAmount(1.f - std::fmod(t * 0.2f + 0.35f, 1.f));
        // In each 2-second cycle the button is up for 1.4 seconds and down for 0.6.
        const bool down = std::fmod(t, 2.f) > 1.4f;
        // Events are sent only when the state changes, so each press is one down followed by one
        // up, as from a real pointer.
        if (down != pressed_) {
            PointerEventData e;
            if (down)
                pulse->OnPointerDown(e);
            else
                pulse->OnPointerUp(e);
            pressed_ = down;
        }
        // Swings between -55 and 55 degrees, so the flat sprite is never seen edge-on.
        turning->SetLocalEulerAngles({0.f, 55.f * std::sin(t * 1.2f), 0.f});
        // The world shows through the frame of the world panel wherever the layout puts it.
        if (camera && window && worldRoot) {
            // Recomputed every frame, since the layout may move the panel when the window size
            // changes.
            glm::vec3 c[4];
            Box(window)->GetWorldCorners(c);
            // Corners 0 and 2 are opposite, so their mean is the centre of the rectangle.
            const glm::vec3 centre = (c[0] + c[2]) * 0.5f;
            // The canvas corners are used directly as screen coordinates. The depth 16.79 matches
            // the main camera's z of -16.79 in BuildGallery; changing one without the other
            // changes how far away the lane is put. The 30 lowers the lane a little within its
            // frame.
            worldRoot->SetPosition(camera->ScreenToWorldPoint({centre.x, centre.y - 30.f, 16.79f}));
            // The camera is tilted by 9 degrees, so the lane copies its rotation to stay square to
            // the view.
            worldRoot->SetRotation(camera->node()->rotation());
        }
    }

private:
    // The last state sent to the button. It starts as up, so the first event can only be a press.
    bool pressed_ = false;
};

void ImagesPanel(Node* p) {
    Node* star = CreateUiNode("img_simple", p, {-190, 40}, {130, 130});
    Img(star, S("star"));
    Label(p, "lbl_simple", "Simple", {-190, -50}, {160, 36}, 26);

    Node* aspect = CreateUiNode("img_aspect", p, {0, 40}, {170, 130});
    // A faint box with the same rectangle as the mascot, so the space left over by the kept aspect
    // ratio is visible.
    Img(aspect, nullptr, Color(0, 0, 0, 0.08f));
    Img(CreateUiNode("mascot", aspect, {0, 0}, {170, 130}), S("mascot"))->SetPreserveAspect(true);
    Label(p, "lbl_aspect", "Keep aspect", {0, -50}, {200, 36}, 26);

    Node* gray = CreateUiNode("img_gray", p, {190, 40}, {130, 130});
    Img(gray, S("mascot"))->SetPreserveAspect(true);
    // Only the material differs from an ordinary image; the sprite is the same mascot as beside
    // it.
    gray->GetComponent<Image>()->SetMaterial(Material::GrayScale());
    Label(p, "lbl_gray", "GrayScale", {190, -50}, {180, 36}, 26);

    // The three arrays run in parallel: index 1 is a blue button of 190 by 84 at x = -10.
    const Color tints[3] = {kGreen, kBlue, kOrange};
    const glm::vec2 sizes[3] = {{150, 64}, {190, 84}, {100, 100}};
    const float xs[3] = {-195, -10, 175};
    for (int i = 0; i < 3; ++i) {
        Node* s = CreateUiNode("img_sliced_" + std::to_string(i), p, {xs[i], -115}, sizes[i]);
        Img(s, S("button"), tints[i], Image::Type::Sliced);
    }
    Label(p, "lbl_sliced", "Sliced: one sprite, any size", {0, -183}, {500, 34}, 26);
}

// Shows four filled images and hands each to the animator, together with the two percentage texts.
// The amounts are not set here; the first Update does that.
void FillsPanel(Node* p, GalleryAnimator* a) {
    Node* bar = CreateUiNode("bar", p, {-40, 110}, {420, 48});
    Img(bar, S("bar_bg"), Colors::White, Image::Type::Sliced);
    // The fill is smaller than its 420 by 48 background, which leaves a border of 12 at the sides
    // and 11 above and below.
    Node* fill = CreateUiNode("fill", bar, {0, 0}, {396, 26});
    a->horizontal = Img(fill, S("bar_fill"), kGreen, Image::Type::Filled);
    a->horizontal->SetFillMethod(Image::FillMethod::Horizontal);
    // The text is a placeholder until the first Update writes the real percentage. The same goes
    // for the ring's label.
    a->barText = Label(p, "txt_bar", "65%", {225, 110}, {110, 48}, 34, kInk, TextAnchor::MiddleLeft);
    Label(p, "lbl_h", "Horizontal", {-40, 64}, {300, 34}, 26);

    Node* vbar = CreateUiNode("vbar", p, {-225, -75}, {56, 200});
    Img(vbar, S("bar_bg"), Colors::White, Image::Type::Sliced);
    // Leaves a border of 12 on all sides of the 56 by 200 background.
    Node* vfill = CreateUiNode("fill", vbar, {0, 0}, {32, 176});
    a->vertical = Img(vfill, S("bar_fill"), kOrange, Image::Type::Filled);
    a->vertical->SetFillMethod(Image::FillMethod::Vertical);
    Label(p, "lbl_v", "Vertical", {-225, -190}, {160, 34}, 26);

    Node* ring = CreateUiNode("ring_bg", p, {-40, -75}, {170, 170});
    // A pale full ring of the same size lies under the coloured one and shows the part not yet
    // filled.
    Img(ring, S("ring"), Color(0.85f, 0.8f, 0.72f, 1.f));
    Node* ringFill = CreateUiNode("ring", ring, {0, 0}, {170, 170});
    a->radial = Img(ringFill, S("ring"), kBlue, Image::Type::Filled);
    a->radial->SetFillMethod(Image::FillMethod::Radial360);
    a->radial->SetFillOrigin(2);
    a->radialText = Label(ring, "txt_ring", "62%", {0, 0}, {120, 60}, 36, kInk);
    Label(p, "lbl_r", "Radial 360", {-40, -190}, {200, 34}, 26);

    Node* card = CreateUiNode("card", p, {170, -75}, {130, 160});
    Img(card, S("card"), kRarity[2], Image::Type::Sliced);
    Img(CreateUiNode("icon", card, {0, 6}, {90, 90}), S("star"));
    // Inset by 6 on each side of the 130 by 160 card, so the card's edge stays uncovered.
    Node* sweep = CreateUiNode("imgFillCard", card, {0, 0}, {118, 148});
    a->cooldown = Img(sweep, S("card"), Color(0.05f, 0.03f, 0.02f, 0.6f), Image::Type::Filled);
    a->cooldown->SetFillMethod(Image::FillMethod::Radial360);
    a->cooldown->SetFillOrigin(2);
    // The fill runs counter-clockwise while Update shrinks it, so the moving edge travels
    // clockwise, like a clock hand uncovering the card.
    a->cooldown->SetFillClockwise(false);
    Label(p, "lbl_cd", "Cooldown sweep", {170, -190}, {230, 34}, 26);
}

void TextPanel(Node* p) {
    const TextAnchor aligns[3] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    const char* words[3] = {"Upper left", "Centre", "Lower right"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -185, 0 and 185 with a width of 170 leave gaps of 15.
        Node* b = CreateUiNode("align_" + std::to_string(i), p, {-185.f + 185.f * i, 120}, {170, 90});
        Img(b, nullptr, Color(0.17f, 0.11f, 0.08f, 0.12f));
        // The text box is a little smaller than the tinted one, so text aligned to a corner does
        // not touch the edge.
        Label(b, "txt", words[i], {0, 0}, {156, 78}, 26, kInk, aligns[i]);
    }
    Text* para = Label(p, "txt_wrap",
                       "Bold display text wraps by words inside its box and keeps a crisp edge at any scale.",
                       {0, 10}, {540, 100}, 30, kInk, TextAnchor::MiddleCenter);
    para->SetLineSpacing(0.95f);
    Label(p, "txt_outline", "OUTLINE", {-140, -90}, {260, 70}, 54, Colors::White, TextAnchor::MiddleCenter, 4.f);
    Text* sh = Label(p, "txt_shadow", "Shadow", {140, -90}, {260, 70}, 54, ColorFromHex("#ffd23f"));
    // Positive y points up, so this offset drops the shadow to the right and down.
    sh->SetShadow(kInk, {4, -4});
    Node* fitBox = CreateUiNode("fit_box", p, {0, -165}, {420, 44});
    Img(fitBox, nullptr, Color(0.17f, 0.11f, 0.08f, 0.12f));
    Text* fit = Label(fitBox, "txt_fit", "Best fit shrinks a long label to its box", {0, 0}, {410, 40}, 40, kInk);
    // The upper limit equals the label's own font size, so fitting can only shrink the text, down
    // to 12 at the least.
    fit->SetBestFit(true, 12, 40);
}

void ButtonsPanel(Node* p, GalleryAnimator* a) {
    MakeButton(p, "bt_play", "PLAY", {-180, 105}, {190, 84}, kGreen);
    // Kept by the animator, which presses and releases it in a loop.
    a->pulse = MakeButton(p, "bt_shop", "PRESS", {10, 105}, {170, 84}, kOrange);
    Button* locked = MakeButton(p, "bt_locked", "LOCKED", {195, 105}, {180, 84}, kBlue);
    locked->SetInteractable(false);

    // Builds one check box row: the box is the target graphic, the mark is the graphic tied to the
    // on state, and the toggle sits on the row that holds both. The state is set last, when the
    // toggle already knows its mark.
    auto check = [&](const std::string& name, const std::string& text, glm::vec2 pos, bool on) {
        Node* row = CreateUiNode(name, p, pos, {220, 64});
        Node* box = CreateUiNode("box", row, {-78, 0}, {60, 60});
        Img(box, S("checkbox"));
        Node* mark = CreateUiNode("check", box, {4, 4}, {58, 58});
        auto* mk = Img(mark, S("check"));
        auto* t = row->AddComponent<Toggle>();
        t->SetTargetGraphic(box->GetComponent<Image>());
        t->SetGraphic(mk);
        t->SetIsOn(on);
        Label(row, "txt", text, {40, 0}, {150, 50}, 32, kInk, TextAnchor::MiddleLeft);
    };
    check("tg_sound", "Sound", {-160, 10}, true);
    check("tg_music", "Music", {-160, -70}, false);

    // A switch: the knob slides and the track takes the colour of its state.
    Node* sw = CreateUiNode("tg_switch", p, {150, 10}, {120, 64});
    auto* track = Img(sw, S("toggle_track"), kGreen);
    Node* knob = CreateUiNode("knob", sw, {28, 0}, {58, 58});
    Img(knob, S("toggle_knob"));
    auto* t = sw->AddComponent<Toggle>();
    t->SetTargetGraphic(track);
    // The lambda keeps raw pointers to the track and the knob. The knob is a child of the switch
    // and the track is on the same node, so they belong to the same small tree as the toggle that
    // calls it.
    t->onValueChanged.AddListener([track, knob](bool on) {
        track->SetColor(on ? kGreen : Color(0.75f, 0.7f, 0.65f, 1.f));
        // The track is 120 wide and the knob 58, so an offset of 28 leaves 60 - 29 - 28 = 3 units
        // to the end on either side.
        Box(knob)->SetAnchoredPosition({on ? 28.f : -28.f, 0.f});
    });
    // The track and knob were created in the on position already, so the picture is right whether
    // or not this call raises the event.
    t->SetIsOn(true);
    Label(p, "lbl_switch", "Switch", {150, -42}, {160, 34}, 26);

    // Tabs: a toggle group keeps exactly one on.
    Node* tabs = CreateUiNode("tabs", p, {0, -150}, {540, 70});
    auto* group = tabs->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        Node* tab = CreateUiNode("tab_" + std::to_string(i), tabs, {-180.f + 180.f * i, 0}, {170, 66});
        // The dull background is always there; the purple image of the same size above it is the
        // part tied to the on state.
        auto* bg = Img(tab, S("button"), Color(0.8f, 0.74f, 0.66f, 1.f), Image::Type::Sliced);
        Node* on = CreateUiNode("on", tab, {0, 0}, {170, 66});
        auto* onImg = Img(on, S("button"), kPurple, Image::Type::Sliced);
        Label(tab, "txt", "Team " + std::to_string(i + 1), {0, 3}, {150, 50}, 30, Colors::White, TextAnchor::MiddleCenter, 3.f);
        auto* tg = tab->AddComponent<Toggle>();
        tg->SetTargetGraphic(bg);
        tg->SetGraphic(onImg);
        tg->SetGroup(group);
        // The group is joined before the state is set, so it already governs the tabs when "Team
        // 2" is switched on.
        tg->SetIsOn(i == 1);
    }
}

void ScrollPanel(Node* p) {
    Node* view = CreateUiNode("Viewport", p, {0, -28}, {548, 330});
    Img(view, nullptr, Color(0.17f, 0.11f, 0.08f, 0.14f));
    view->AddComponent<Mask>();
    // The height starts at 0 because the size fitter below sets it from the grid.
    Node* content = CreateUiNode("Content", view, {0, 0}, {548, 0}, {0.5f, 1.f}, {0.5f, 1.f});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {96, 118};
    grid->spacing = {12, 12};
    grid->padding = {12, 12, 12, 12};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Twenty cards in five columns make four rows. Their height is 4 * 118 + 3 * 12 + 24 = 532,
    // which is 202 more than the 330 of the viewport, so there is something to scroll.
    grid->constraintCount = 5;
    grid->childAlignment = TextAnchor::UpperCenter;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* icons[3] = {"coin", "gem", "star"};
    for (int i = 0; i < 20; ++i) {
        Node* c = CreateUiNode("card_" + std::to_string(i), content, {0, 0}, {96, 118});
        // Colours repeat every five cards and icons every three. Card index 6 is labelled "Lv 7"
        // and takes the second colour and the coin.
        Img(c, S("card"), kRarity[i % 5], Image::Type::Sliced)->SetPixelsPerUnitMultiplier(1.5f);
        Img(CreateUiNode("icon", c, {0, 10}, {62, 62}), S(icons[i % 3]));
        Label(c, "txt_level", "Lv " + std::to_string(i + 1), {0, -38}, {90, 30}, 24, Colors::White, TextAnchor::MiddleCenter, 2.5f);
        // Each card is also a button, so presses on cards and drags of the list can be tried
        // together.
        c->AddComponent<Button>();
    }
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Box(content);
    scroll->viewport = Box(view);
    scroll->horizontal = false;
    // Start part way down so the mask's clipping shows.
    grid->SetLayout();
    // The fitter goes after the grid, since it takes the height from the grid's preferred size.
    // The start position comes last, when the content has its real height.
    fitter->SetLayout();
    Box(content)->SetAnchoredPosition({0, 75});
}

void WorldPanel(Node* p, GalleryAnimator* a, const RenderTextureRef& rt) {
    // The panel is a frame with no centre: the world behind the canvas shows through it.
    p->GetComponent<Image>()->SetFillCenter(false);
    // Has no image of its own, so nothing covers the world here; the animator only reads its
    // corners.
    Node* window = CreateUiNode("world_window", p, {-140, -10}, {290, 330});
    a->window = window;
    Node* tag = CreateUiNode("lbl_bg", p, {-140, -180}, {190, 40});
    Img(tag, S("bar_bg"), Colors::White, Image::Type::Sliced);
    Label(tag, "lbl_world", "World", {0, 1}, {180, 34}, 26, Colors::White, TextAnchor::MiddleCenter, 2.f);

    Node* frame = CreateUiNode("raw_frame", p, {150, -10}, {250, 250});
    Img(frame, S("panel"), Colors::White, Image::Type::Sliced);
    Node* raw = CreateUiNode("rawImageCharacter", frame, {0, 0}, {216, 216});
    // Shows the texture that the preview camera in BuildGallery renders into.
    raw->AddComponent<RawImage>()->SetTexture(rt);
    Node* tag2 = CreateUiNode("lbl_bg2", p, {150, -160}, {250, 40});
    Img(tag2, S("bar_bg"), Colors::White, Image::Type::Sliced);
    Label(tag2, "lbl_raw", "Camera to texture", {0, 1}, {240, 34}, 26, Colors::White, TextAnchor::MiddleCenter, 2.f);
}

}  // namespace

GalleryScene BuildGallery(World& world) {
    (void)world;
    GalleryScene scene;
    // This layer separates the two cameras: the main one leaves it out of its mask and the preview
    // camera draws nothing else.
    const int previewLayer = Layers::Define("GalleryPreview");

    // --- the world: a battle-posed camera over a lane with two critters and world text ---
    Node* worldRoot = Node::Create("GalleryWorld");
    Node* camNode = Node::Create("Main Camera", worldRoot);
    camNode->SetPosition({0.f, 3.23f, -16.79f});
    camNode->SetEulerAngles({9.000002f, 0.f, 0.f});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    cam->backgroundColor = ColorFromHex("#8fd3f4");
    // Clears a single bit and keeps the rest of the default mask.
    cam->cullingMask &= ~(1u << previewLayer);
    Camera::SetMain(cam);

    Node* lane = Node::Create("Lane", worldRoot);
    lane->SetLocalScale({0.65f, 0.65f, 0.65f});
    Node* ground = Node::Create("ground", lane);
    ground->SetLocalPosition({0.f, -0.55f, 0.02f});
    auto* gsr = ground->AddComponent<SpriteRenderer>();
    gsr->SetSprite(S("ground"));
    ground->SetLocalScale({0.75f, 1.f, 1.f});  // fits inside the panel frame at 16:9 and 4:3
    gsr->SetSortingOrder(-10);
    Node* hero = Node::Create("hero", lane);
    hero->SetLocalPosition({-0.85f, -0.75f, 0.f});
    hero->AddComponent<SpriteRenderer>()->SetSprite(S("mascot"));
    // Turned to face +x; its visual child turns back so it lies flat and faces the way it was turned.
    Node* foe = Node::Create("foe", lane);
    foe->SetLocalPosition({0.85f, -0.75f, 0.f});
    foe->SetLocalEulerAngles({0.f, 90.f, 0.f});
    Node* visual = Node::Create("visual", foe);
    visual->SetLocalEulerAngles({0.f, -90.f, 0.f});
    // The negative x scale mirrors the sprite, so the two critters face opposite ways.
    visual->SetLocalScale({-0.8f, 0.8f, 1.f});
    auto* fsr = visual->AddComponent<SpriteRenderer>();
    fsr->SetSprite(S("mascot"));
    fsr->SetColor(ColorFromHex("#ffb0b0"));
    Node* label = Node::Create("label", lane);
    label->SetLocalPosition({0.f, 2.3f, -0.05f});
    auto* tm = label->AddComponent<TextMesh>();
    tm->SetText("World text");
    tm->SetFontSize(0.5f);
    tm->SetOutline(0.05f, kInk);
    tm->SetSortingOrder(10);

    // --- a model seen by a second camera into a texture ---
    auto preview = std::make_shared<RenderTexture>(256, 256);
    Node* stage = Node::Create("PreviewStage", worldRoot);
    // Far from the lane, so the preview model and the battle scene do not share space.
    stage->SetPosition({500.f, 0.f, 0.f});
    Node* pcNode = Node::Create("PreviewCamera", stage);
    pcNode->SetLocalPosition({0.f, 1.1f, -10.f});
    auto* pc = pcNode->AddComponent<Camera>();
    pc->orthographicSize = 1.35f;
    pc->backgroundColor = ColorFromHex("#ffe7a8");
    pc->targetTexture = preview;
    pc->cullingMask = 1u << previewLayer;
    pc->depth = -1.f;
    Node* turning = Node::Create("turning", stage);
    Node* model = Node::Create("model", turning);
    // The model carries the sprite, so it is the node that needs the layer; without it the preview
    // camera would see nothing.
    model->SetLayer(previewLayer);
    model->AddComponent<SpriteRenderer>()->SetSprite(S("mascot"));

    // --- the canvas ---
    Node* canvasNode = Node::Create("GalleryCanvas");
    canvasNode->SetLayer(Layers::UI);
    canvasNode->AddComponent<Canvas>();
    auto* anim = canvasNode->AddComponent<GalleryAnimator>();
    // The lane moves to follow the panel, while the camera beside it in the tree stays put.
    anim->worldRoot = lane;
    anim->camera = cam;
    anim->turning = turning;

    Node* header = CreateUiNode("header", canvasNode, {0, -16}, {1872, 112}, {0.5f, 1.f}, {0.5f, 1.f});
    Box(header)->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // With anchors at both sides the x value is a difference from the parent's width: a canvas
    // 1920 wide gives 1872, a margin of 24 at each end.
    Box(header)->SetSizeDelta({-48.f, 112.f});
    Img(header, S("panel_header"), Colors::White, Image::Type::Sliced);
    Label(header, "txt_title", "MORROWFEN  WIDGET GALLERY", {40, 4}, {1000, 90}, 60, Colors::White, TextAnchor::MiddleLeft,
          4.f)
        ->node()
        ->GetComponent<RectTransform>()
        ->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    // Anchors and pivot both move to the middle of the left side before the position is set, so
    // the 36 below is the gap between the header's edge and the text box.
    Box(header->Find("txt_title"))->SetPivot({0.f, 0.5f});
    Box(header->Find("txt_title"))->SetAnchoredPosition({36.f, 4.f});
    // The x value is measured from the right end of the header, so it is negative. The pills are
    // 250 wide: gem covers -286 to -36 and coin -580 to -330. The space between them leaves room
    // for the gem icon, which sticks out to the left of its pill.
    auto currency = [&](const char* icon, const std::string& amount, float x) {
        Node* pill = CreateUiNode(std::string("cur_") + icon, header, {x, 0}, {250, 72}, {1.f, 0.5f}, {1.f, 0.5f});
        Img(pill, S("bar_bg"), Colors::White, Image::Type::Sliced);
        Img(CreateUiNode("icon", pill, {-118, 2}, {84, 84}), Sprites::LoadSubSprite("ui/icons", std::string("icon_") + icon));
        Label(pill, "txt_amount", amount, {14, 2}, {180, 60}, 40, Colors::White, TextAnchor::MiddleRight, 3.f);
    };
    currency("coin", "12,345", -330);
    currency("gem", "678", -36);

    Node* panels = CreateUiNode("panels", canvasNode, {0, -66}, {1872, 884});
    auto* grid = panels->AddComponent<GridLayoutGroup>();
    // Three columns need 3 * 600 + 2 * 24 = 1848 of the 1872 available, and two rows need exactly
    // 2 * 430 + 24 = 884. A larger cell or a seventh panel would no longer fit.
    grid->cellSize = {600, 430};
    grid->spacing = {24, 24};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::MiddleCenter;

    ImagesPanel(Panel(panels, "panel_images", "Images"));
    FillsPanel(Panel(panels, "panel_fills", "Fills"), anim);
    TextPanel(Panel(panels, "panel_text", "Text"));
    ButtonsPanel(Panel(panels, "panel_buttons", "Buttons & toggles"), anim);
    ScrollPanel(Panel(panels, "panel_scroll", "Scroll, grid, mask"));
    WorldPanel(Panel(panels, "panel_world", "World & texture"), anim, preview);

    // Runs the layout once now, so the rectangles are placed before the animator first reads the
    // corners of the world window.
    UiService::Of(World::Current()).Layout();
    // The canvas and the world are separate trees, and the caller gets both roots. The animator on
    // the canvas keeps raw pointers into the world tree, so the world has to live as long as the
    // canvas is updated.
    scene.canvas = canvasNode;
    scene.world = worldRoot;
    return scene;
}

}  // namespace engine
