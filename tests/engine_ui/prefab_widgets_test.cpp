// Widgets built from prefab JSON: fields, references inside the prefab, and located errors for
// missing sprites and unknown names.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {

// Loads prefab JSON from the test fixtures and checks the widgets built from it, or the error when
// it is bad. The constructor registers the UI components and puts the fixture folder ahead of the
// existing roots, and the destructor undoes the change of roots. The good prefab is instantiated
// under a canvas and stepped before its widgets are examined, while the bad ones must already fail
// in LoadPrefab.
class PrefabWidgetsTest : public UiFixture {
protected:
    PrefabWidgetsTest() {
        RegisterUiComponents();
        auto roots = Resources::Roots();  // the fixtures first; the build's font stays reachable
        roots.insert(roots.begin(), TEST_FIXTURES_DIR);
        Resources::SetRoots(roots);
        AssetRoots::Reset();
        // The sprite cache is shared between tests, so it is emptied here and again in the
        // destructor; a sprite found under one set of roots must not turn up under another.
        Sprites::ClearCache();
    }
    ~PrefabWidgetsTest() override {
        Resources::ResetRoots();
        Sprites::ClearCache();
    }
};

TEST_F(PrefabWidgetsTest, PopupBuildsWithItsWidgetsAndReferences) {
    Node* canvas = MakeCanvas("CanvasPopupHome");
    Node* popup = Instantiate(*Resources::LoadPrefab("UI/TestPopup"), canvas);
    // The sizes checked below come from the layout pass, so a frame has to run first.
    h.Step();
    auto* close = popup->FindTransformRecursive("bt_close");
    ASSERT_TRUE(close);
    auto* button = close->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->targetGraphic(), close->GetComponent<Image>()) << "the reference points into the copy";
    EXPECT_FLOAT_EQ(button->pressedScale, 0.9f);
    // The close button sits in the panel's top-right corner.
    glm::vec3 c[4];
    close->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 2 is the top-right one. The panel reaches 300 and 200 from the screen centre (960,
    // 540) and the button sits 10 inside, which gives (1250, 730).
    EXPECT_NEAR(c[2].x, 960 + 300 - 10, 1e-3f);
    EXPECT_NEAR(c[2].y, 540 + 200 - 10, 1e-3f);
    auto* text = popup->FindTransformRecursive("txt_content")->GetComponent<Text>();
    EXPECT_EQ(text->text(), "Not enough gems");
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget());
    EXPECT_FLOAT_EQ(text->outlineWidth(), 3.f);
    auto* scroll = popup->FindTransformRecursive("view")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content, popup->FindTransformRecursive("content")->GetComponent<RectTransform>());
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_FALSE(popup->FindTransformRecursive("view")->GetComponent<Mask>()->showMaskGraphic);
    // Ten cells in rows of four: the fitter grew the content to three rows.
    EXPECT_FLOAT_EQ(scroll->content->rect().height, 3 * 90 + 2 * 10);
    auto* cell = popup->FindTransformRecursive("cell9")->GetComponent<Image>();
    EXPECT_EQ(cell->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(cell->fillAmount(), 0.5f);
    ASSERT_TRUE(cell->sprite());
    EXPECT_EQ(cell->sprite()->border(), glm::vec4(16));
    // The tabs share their group: turning one on turns the other off.
    auto* t0 = popup->FindTransformRecursive("tab0")->GetComponent<Toggle>();
    auto* t1 = popup->FindTransformRecursive("tab1")->GetComponent<Toggle>();
    ASSERT_TRUE(t0->group());
    // Turned on first, so that its being off at the end can only be the work of the other tab.
    t0->SetIsOn(true);
    t1->SetIsOn(true);
    EXPECT_FALSE(t0->isOn());
}

TEST_F(PrefabWidgetsTest, MissingSpriteAndUnknownNamesFailWithTheirLocation) {
    try {
        Resources::LoadPrefab("UI/BadSprite");
        // Reached only if the load did not throw; without it a prefab that wrongly loads would
        // pass unnoticed.
        ADD_FAILURE() << "built";
    } catch (const PrefabError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("BadSprite.json"), std::string::npos) << m;
        // The path counts from zero, so it names the sprite field of the second component.
        EXPECT_NE(m.find("/components/1/sprite"), std::string::npos) << m;
        EXPECT_NE(m.find("no/such/sprite"), std::string::npos) << m;
    }
    try {
        Resources::LoadPrefab("UI/BadEnum");
        ADD_FAILURE() << "built";
    } catch (const PrefabError& e) {
        EXPECT_NE(std::string(e.what()).find("alignment"), std::string::npos) << e.what();
    }
}

}  // namespace
