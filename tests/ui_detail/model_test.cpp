// The character's model in the detail: made once per character under the home anchor and kept,
// shown alone, playing its idle state on load and its attack on a tap, drawn into the popup's
// picture through a render texture (and by no other camera); and the anchor's other children.
#include <algorithm>
#include <stdexcept>

#include "DetailFixture.h"
#include "battle/BaseCharacter.h"
#include "engine/physics/Collider2D.h"
#include "engine/anim/Animator.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "ui/framework/UIAccess.h"

namespace {

using namespace detail_test;

// The null device, except that it cannot make offscreen targets (as some phone GPUs cannot).
class NoTargetsDevice final : public engine::RenderDevice {
public:
    bool hasPixels() const override { return false; }
    engine::TextureId CreateTexture(int w, int h, const uint8_t* rgba) override { return inner.CreateTexture(w, h, rgba); }
    engine::TextureId CreateRenderTarget(int, int) override { throw std::runtime_error("render targets not supported"); }
    void UpdateTexture(engine::TextureId id, const engine::IntRect& a, const uint8_t* p, int pitch) override {
        inner.UpdateTexture(id, a, p, pitch);
    }
    void DestroyTexture(engine::TextureId id) override { inner.DestroyTexture(id); }
    glm::ivec2 TextureSize(engine::TextureId id) const override { return inner.TextureSize(id); }
    glm::ivec2 RenderSize() const override { return inner.RenderSize(); }
    void SetRenderSize(int w, int h) override { inner.SetRenderSize(w, h); }
    void SetTarget(engine::TextureId t) override { inner.SetTarget(t); }
    engine::TextureId target() const override { return inner.target(); }
    glm::ivec2 TargetSize() const override { return inner.TargetSize(); }
    void Clear(const engine::Color& c) override { inner.Clear(c); }
    void SetClip(const engine::IntRect* clip) override { inner.SetClip(clip); }
    void DrawTriangles(engine::TextureId tex, const engine::Vertex* v, int n, const int* idx, int ni) override {
        inner.DrawTriangles(tex, v, n, idx, ni);
    }
    bool ReadPixels(engine::Bitmap& out) override { return inner.ReadPixels(out); }
    void Present(engine::Bitmap* capture) override { inner.Present(capture); }

    engine::NullRenderDevice inner{1920, 1080};
};

class ModelTest : public DetailFixture {
protected:
    engine::Animator* AnimatorOf(PopupDetailCharacter* d) {
        return d->goCharacterUI->GetChild(0)->GetComponent<engine::Animator>();
    }
    // Quads drawn last frame into `target` (0: the screen) with a texture, i.e. sprites.
    int SpritesDrawnInto(engine::TextureId target) {
        int quads = 0;
        for (const auto& call : device.lastFrame())
            if (call.target == target && call.texture != 0) quads += int(call.indices.size() / 6);
        return quads;
    }
    // One frame, alone in the device's record.
    void Frame() {
        device.Present();
        game->Step();
        device.Present();
    }
};

TEST_F(ModelTest, EachCharacterGetsOneModelUnderTheAnchorShownAloneAndKept) {
    PopupDetailCharacter* d = Open(CharacterID::CaveMan2);
    engine::Node* slinger = d->goCharacterUI;
    ASSERT_NE(slinger, nullptr);
    EXPECT_EQ(slinger->parent(), home().trContainCharacterUI);
    EXPECT_EQ(slinger->name(), "CaveMan2");
    EXPECT_EQ(slinger->localPosition(), glm::vec3(0.f));
    // The rig only: the fighter's behaviour and collider stay in the battle.
    EXPECT_EQ(slinger->GetComponentInChildren<Morrowfen::BaseCharacter>(true), nullptr);
    EXPECT_EQ(slinger->GetComponentInChildren<engine::Collider2D>(true), nullptr);

    d->LoadUICharacter(kBrute, -1);
    engine::Node* brute = d->goCharacterUI;
    EXPECT_NE(brute, slinger);
    EXPECT_TRUE(Shown(brute));
    EXPECT_FALSE(Shown(slinger));

    d->LoadUICharacter(CharacterID::CaveMan2, -1);
    EXPECT_EQ(d->goCharacterUI, slinger);
    EXPECT_TRUE(Shown(slinger));
    EXPECT_FALSE(Shown(brute));
    int models = 0;
    for (size_t i = 0; i < home().trContainCharacterUI->childCount(); ++i)
        models += home().trContainCharacterUI->GetChild(i)->name() == "CaveMan2";
    EXPECT_EQ(models, 1);
}

TEST_F(ModelTest, TheModelIdlesOnLoadAndAttacksWhenTapped) {
    PopupDetailCharacter* d = Open(kBrute);
    engine::Animator* anim = AnimatorOf(d);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentStateName(0), d->dataCharacter.defAnimUI);
    game->Step(30);
    engine::ScriptedInput input(game->world());
    input.Tap(Centre(d->rawImageCharacter->node()));
    game->Step(3);
    EXPECT_EQ(anim->currentStateName(0), d->dataCharacter.clickAnimUI);
}

TEST_F(ModelTest, TheModelIsDrawnIntoThePopupsPictureWhileShown) {
    PopupDetailCharacter* d = Open(kBrute);
    auto* view = home().trContainCharacterUI->GetComponent<engine::RenderModelTo2D>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(d->rawImageCharacter->texture(), view->texture());
    EXPECT_FALSE(Shown(d->imgPortrait));
    Frame();
    const engine::TextureId target = view->texture()->id();
    ASSERT_NE(target, 0u);
    // Every part of the rig with a sprite goes into the texture.
    int parts = 0;
    for (auto* r : d->goCharacterUI->GetComponentsInChildren<engine::SpriteRenderer>()) parts += r->sprite() != nullptr;
    ASSERT_GT(parts, 0);
    EXPECT_EQ(SpritesDrawnInto(target), parts);

    // Hidden, nothing is drawn into it any more.
    popups().HidePopUp(UIName::PopupDetailCharacter);
    Frame();
    EXPECT_EQ(SpritesDrawnInto(target), 0);
}

TEST_F(ModelTest, AnchorChildrenThatAreNoCharacterAreSkippedAndExistingModelsReused) {
    // Scenery under the anchor, and a model left by an earlier showing, before the popup exists.
    engine::Node::Create("spotlight", home().trContainCharacterUI);
    engine::Node* kept = engine::Node::Create("BigFoot", home().trContainCharacterUI);
    PopupDetailCharacter* d = Open(CharacterID::BigFoot);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->bindError().empty()) << d->bindError();
    EXPECT_EQ(d->goCharacterUI, kept);
    EXPECT_EQ(d->dictCharacterUI.count(CharacterID::BigFoot), 1u);
    EXPECT_TRUE(Shown(home().trContainCharacterUI->Find("spotlight")));
}

TEST_F(ModelTest, WithoutAnAnchorToDrawFromThePortraitStandsIn) {
    // A home object without its anchors (the screens installed over another scene).
    engine::Node* bare = engine::Node::Create("BareHome");
    ui::Services().home = bare->AddComponent<HomeMgr>();
    PopupDetailCharacter* d = Open(kBrute);
    ui::Services().home = nullptr;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->goCharacterUI, nullptr);
    EXPECT_EQ(d->rawImageCharacter->texture(), nullptr);
    EXPECT_TRUE(Shown(d->imgPortrait));
    EXPECT_NE(d->imgPortrait->sprite(), nullptr);
    EXPECT_EQ(d->txtName->text(), "Cave Brute");
}

TEST_F(ModelTest, ADeviceWithoutOffscreenTargetsGetsThePortraitAndKeepsDrawingFrames) {
    NoTargetsDevice noTargets;
    engine::RenderDevice::SetCurrent(&noTargets);
    PopupDetailCharacter* d = Open(kBrute);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rawImageCharacter->texture(), nullptr);
    EXPECT_TRUE(Shown(d->imgPortrait));
    game->Step(3);  // frames go on: nothing asks the device for the target again
    d->LoadUICharacter(CharacterID::CaveMan2, -1);
    EXPECT_TRUE(Shown(d->imgPortrait));
    game.reset();
    engine::RenderDevice::SetCurrent(nullptr);
}

}  // namespace
