// A whole root on a virtual clock past its loading phase, on the home state with the campaign map
// up and nothing in front of it (the home screen is put away, so taps reach the map), for a
// returning player whose progress the test sets. Helpers find buttons, convert between the
// world and the screen, and play touches and wheel turns.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/home/map/CampainMapController.h"

namespace map_test {

using namespace TalvexFramework;

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto roots = engine::Resources::Roots();
        roots.insert(roots.begin(), std::filesystem::path(TEST_FIXTURES_DIR));
        engine::Resources::SetRoots(roots);
        StartGame(1920, 1080, 7);
    }
    void TearDown() override {
        script.reset();
        game.reset();
        engine::Resources::ResetRoots();
    }

    // A fresh root on a screen of that size, for a player who has beaten `progress` levels; with
    // `withHome` the home screen stays up on its map tab.
    void StartGame(int width, int height, int progress, bool withHome = false) {
        script.reset();
        game.reset();
        GameHarness::Options o;
        o.start = false;
        o.screenWidth = width;
        o.screenHeight = height;
        game = std::make_unique<GameHarness>(o);
        PrefsMgr::SetIsFirstPlay(false);
        PrefsMgr::SetIsRunTutorial(false);
        PrefsMgr::SetLevelCampain(progress);
        game->Start();
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        if (!withHome) popups().HidePopUp(UIName::UIHome);
        popups().HidePopUp(UIName::PopupPackOffer);
        script = std::make_unique<engine::ScriptedInput>(game->world());
        game->Step();
    }

    GameMgr& root() { return game->root(); }
    PopupMgr& popups() { return *root().popupMgr; }
    CampainMapController& map() {
        auto* m = root().campainMap->GetComponentInChildren<CampainMapController>(true);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    engine::Camera& camera() { return *root().mainCamera; }

    float MapX() { return map().mapPosition().x; }
    void SetMapX(float x) {
        glm::vec3 p = map().node()->localPosition();
        p.x = x;
        map().node()->SetLocalPosition(p);
    }

    glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(camera().WorldToScreenPoint(world)); }
    glm::vec3 WorldOf(glm::vec2 screen) { return camera().ScreenToWorldPoint(glm::vec3(screen, 0.f)); }
    // Screen pixels per world unit (the camera is orthographic and square).
    float PixelsPerUnit() { return static_cast<float>(engine::Screen::height()) / (2.f * camera().orthographicSize); }

    // The button that shows `level` now; fails the test when none does.
    ModelLevelButton& Button(int level) {
        ModelLevelButton* b = map().ButtonShowing(level);
        EXPECT_NE(b, nullptr) << "no button shows level " << level;
        return *b;
    }
    glm::vec2 ScreenOfLevel(int level) { return ScreenOf(Button(level).trContain->position()); }
    // The level whose button lies under a screen point, or -1.
    int LevelUnder(glm::vec2 screen) {
        for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(glm::vec2(WorldOf(screen)))) {
            auto it = map().dictButtonLevel.find(c->node());
            if (it != map().dictButtonLevel.end()) return it->second.level;
        }
        return -1;
    }

    // Plays a drag from `from` to `to` in `steps` frames, then lets `after` more frames pass.
    void PlayDrag(glm::vec2 from, glm::vec2 to, int steps, int after = 2) {
        game->Step(script->Drag(from, to, steps) + after);
    }
    void PlayTap(glm::vec2 at) { game->Step(script->Tap(at) + 2); }
    // A turn of the mouse wheel with the pointer at `at`: `notches` up (away from the player) and
    // `sideways` to the right.
    void PlayWheel(float notches, glm::vec2 at, float sideways = 0.f) {
        engine::InputEvent move;
        move.kind = engine::InputEvent::Kind::MouseMove;
        move.position = at;
        script->At(0, move);
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Wheel;
        e.wheel = notches;
        e.wheelX = sideways;
        script->At(0, e);
        game->Step();
    }

    // Where a screen element's box has its centre on the screen (pixels, y up).
    static glm::vec2 Centre(const engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }

    // A screen element over the whole screen, in the home popups' layer.
    engine::Node* CoverTheScreen() {
        engine::Node* cover = engine::Node::Create("cover", popups().trCanvasPopupHome);
        cover->SetLayer(engine::Layers::UI);
        auto* rect = cover->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->SetSizeDelta({0.f, 0.f});
        cover->AddComponent<engine::Image>();
        game->Step();
        return cover;
    }

    bool TeamScreenShown() { return popups().CheckPopupActive(UIName::UIEnterBattle); }
    void CloseTeamScreen() {
        popups().HidePopUp(UIName::UIEnterBattle);
        game->Step();
    }

    std::unique_ptr<GameHarness> game;
    std::unique_ptr<engine::ScriptedInput> script;
};

}  // namespace map_test
