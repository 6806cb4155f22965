#include "ui/home/map/CampainMapController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/StaticVariable.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/AssetError.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/UltilsFuntion.h"

using TalvexFramework::StaticVariable;

namespace {

engine::Node* Child(engine::Node* n, const char* name) {
    for (size_t i = 0; i < n->childCount(); ++i)
        if (n->GetChild(i)->name() == name) return n->GetChild(i);
    return nullptr;
}

engine::Camera* MapCamera() {
    engine::Camera* cam = TalvexFramework::ui::MainCamera();
    return cam ? cam : engine::Camera::main();
}

}  // namespace

CampainMapController* CampainMapController::Find() {
    engine::Node* root = TalvexFramework::ui::CampainMap();
    return root ? root->GetComponentInChildren<CampainMapController>(true) : nullptr;
}

void CampainMapController::Awake() { SetUp(); }

void CampainMapController::SetUp() {
    engine::Node* map = node();
    engine::Camera* cam = MapCamera();
    if (!cam) throw engine::AssetError(kLayoutPath, "the campaign map needs a camera to be set up");
    if (map->childCount() == 0) throw engine::AssetError(kLayoutPath, "the map has no parts");

    map->SetLocalScale(glm::vec3(cam->orthographicSize / 10.f));
    const float parts = static_cast<float>(map->childCount());
    const float sx = map->localScale().x;
    minMarkPos = sizePartMap * parts * -0.75f * sx;
    maxMarkPos = sizePartMap * parts * -0.25f * sx;
    mapSize = sizePartMap * parts * sx;

    dictGroupLevel.clear();
    dictButtonLevel.clear();
    buttonOrder.clear();
    isLandLevels.clear();
    colliders_.clear();
    stripX_.clear();
    for (size_t p = 0; p < map->childCount(); ++p) {
        engine::Node* part = map->GetChild(p);
        engine::Node* islands = Child(part, "island");
        engine::Node* levels = Child(part, "levels");
        if (!islands || !levels)
            throw engine::AssetError(kLayoutPath, "map part \"" + part->name() + "\" needs the children \"island\" and \"levels\"");
        ModelGroupLevel group;
        for (size_t i = 0; i < islands->childCount(); ++i) {
            group.trIslands.push_back(islands->GetChild(i));
            isLandLevels.push_back(islands->GetChild(i));
        }
        for (size_t i = 0; i < levels->childCount(); ++i) {
            engine::Node* button = levels->GetChild(i);
            auto* collider = button->GetComponent<engine::Collider2D>();
            if (!collider) throw engine::AssetError(kLayoutPath, "level button \"" + button->name() + "\" has no 2D collider");
            colliders_.push_back(collider);
            stripX_.push_back(part->localPosition().x + levels->localPosition().x + button->localPosition().x);
            dictButtonLevel.emplace(button, ModelLevelButton::Bind(button, kLayoutPath));
            buttonOrder.push_back(button);
            group.btLevels.push_back(button);
        }
        // Every part holds the same number of buttons; the last one's count is the one used.
        maxLevel1Group = static_cast<int>(levels->childCount());
        dictGroupLevel.emplace(part, std::move(group));
    }
    // A part without buttons would make the page count a division by zero; parts of unequal
    // counts would relabel levels twice or skip some. Both are broken content, refused here.
    const int G = maxLevel1Group;
    if (G == 0) throw engine::AssetError(kLayoutPath, "map part \"" + map->GetChild(map->childCount() - 1)->name() + "\" has no level buttons");
    for (size_t p = 0; p < map->childCount(); ++p) {
        engine::Node* part = map->GetChild(p);
        const size_t count = dictGroupLevel.at(part).btLevels.size();
        if (static_cast<int>(count) != G)
            throw engine::AssetError(kLayoutPath, "map part \"" + part->name() + "\" has " + std::to_string(count) +
                                                      " level buttons, the last part " + std::to_string(G));
    }

    const int N = StaticVariable::maxLevelCampain;
    minMarkChange = 0;
    maxMarkChange = N / G;

    // x0: with parts of evenly spaced buttons, the world x of the first place after the last level
    // as the last page shows it (the strip at rest).
    auto buttonX = [&](int index) { return buttonOrder.at(static_cast<size_t>(index) % buttonOrder.size())->position().x; };
    float x0 = N % G == 0 ? buttonX(0) : buttonX(N % (2 * G));
    if (x0 <= 0.75f * mapSize && N / (2 * G) >= 1) {
        if (maxMarkChange % 2 == 1) x0 = buttonX(N % G);
        x0 += 0.5f * mapSize;
    }
    x0_ = x0;
    MeasureScreen();

    currentMarkMap = -1;
    MarkMap(0);
    UpdateTapTargets();
}

void CampainMapController::MeasureScreen() {
    engine::Camera* cam = MapCamera();
    screenVersion_ = engine::Screen::version();
    worldScreenWidth = 2.f * cam->orthographicSize * static_cast<float>(engine::Screen::width()) /
                       static_cast<float>(std::max(1, engine::Screen::height()));
    minPosLastMark = 0.f;
    if (x0_ < worldScreenWidth && maxMarkChange == 0)
        minPosLastMark = -2.f;
    else if (maxMarkChange >= 1)
        minPosLastMark = -16.f - x0_ + worldScreenWidth;
}

void CampainMapController::MarkMap(int value) {
    if (value == currentMarkMap) return;
    currentMarkMap = value;
    const int N = StaticVariable::maxLevelCampain;
    const int first = value * maxLevel1Group;
    for (size_t c = 0; c < buttonOrder.size(); ++c) {
        ModelLevelButton& b = dictButtonLevel.at(buttonOrder[c]);
        b.SetLevel(static_cast<int>(c) + first);
        b.trContain->SetActive(b.level < N);
    }
    for (size_t j = 0; j < isLandLevels.size(); ++j) isLandLevels[j]->SetActive(5 * static_cast<int>(j) + first < N);
}

glm::vec3 CampainMapController::mapPosition() const { return node()->localPosition(); }

void CampainMapController::SetMapX(float x) {
    glm::vec3 p = node()->localPosition();
    p.x = x;
    node()->SetLocalPosition(p);
}

// A tap can only land on the screen, so only the buttons there (and a little beyond, for the
// button the finger drags in) keep their collider in the physics world: moving a hundred static
// colliders every physics step would cost the scroll more than everything else it does.
// Assumes the map's parent is neither turned nor scaled (the scene object the root places).
void CampainMapController::UpdateTapTargets() {
    engine::Camera* cam = MapCamera();
    const float parentX = node()->parent() ? node()->parent()->position().x : 0.f;
    const float left = parentX + mapPosition().x - cam->node()->position().x;
    const float reach = 0.5f * worldScreenWidth + kTapMargin;
    const float sx = node()->localScale().x;
    for (size_t c = 0; c < colliders_.size(); ++c) {
        const bool near = std::abs(left + stripX_[c] * sx) <= reach;
        if (colliders_[c]->enabled() != near) colliders_[c]->SetEnabled(near);
    }
}

void CampainMapController::CheckChangeMark(bool isInertiaMove) {
    const float step = sizePartMap * node()->localScale().x;
    auto restartDrag = [&] {
        if (isInertiaMove) return;
        mapPosDown = mapPosition();
        posTouchDown = currentPosTouch;
    };
    if (mapPosition().x < minMarkPos && currentMarkMap < maxMarkChange - 1) {
        SetMapX(mapPosition().x + step);
        restartDrag();
        MarkMap(currentMarkMap + 1);
    }
    if (mapPosition().x > maxMarkPos && currentMarkMap > minMarkChange) {
        SetMapX(mapPosition().x - step);
        restartDrag();
        MarkMap(currentMarkMap - 1);
    }
    if (maxMarkChange == 0 || currentMarkMap == maxMarkChange - 1) SetMapX(std::max(mapPosition().x, minPosLastMark));
    if (currentMarkMap == minMarkChange) SetMapX(std::min(mapPosition().x, 0.f));
}

ModelLevelButton* CampainMapController::ButtonShowing(int level) {
    for (engine::Node* n : buttonOrder) {
        ModelLevelButton& b = dictButtonLevel.at(n);
        if (b.level == level && n->activeSelf()) return &b;
    }
    return nullptr;
}

void CampainMapController::ClickLevel(int levelIndex) { Morrowfen::UIEnterBattle::ShowForCampainLevel(levelIndex); }

void CampainMapController::ShowTutClickLevel(Morrowfen::ITutorialFocus* tutorial, int /*level*/) {
    if (buttonOrder.size() < 2) return;
    engine::Node* focus = buttonOrder[1];
    if (tutorial)
        tutorial->ShowTut(focus);
    else
        TalvexFramework::ui::PointTutorialAfter(0.f, focus);
}

void CampainMapController::ResetTouch() {
    mapPosDown = posTouchDown = currentPosTouch = glm::vec3(0.f);
    deltaSpeedSwipe = 0.f;
    inertiaMove = isTouchDownOverUI = isScrolling = false;
}

void CampainMapController::OnEnable() {
    // A fresh scrolling routine, then the current page relabelled so that progress made in a
    // battle shows at once.
    ResetTouch();
    const int page = currentMarkMap;
    currentMarkMap = -1;
    MarkMap(page < 0 ? 0 : page);
}

void CampainMapController::OnDisable() { ResetTouch(); }

glm::vec3 CampainMapController::TouchWorldPoint(int touchIndex) const {
    const engine::Touch t = engine::Input::GetTouch(touchIndex);
    return MapCamera()->ScreenToWorldPoint(glm::vec3(t.position, 0.f));
}

void CampainMapController::Update() {
    if (engine::Screen::version() != screenVersion_) MeasureScreen();
    UpdateTouch();
    UpdateWheel();
    if (inertiaMove) {
        deltaSpeedSwipe += (0.f - deltaSpeedSwipe) * kInertiaDamping;
        SetMapX(mapPosition().x + deltaSpeedSwipe);
        CheckChangeMark(true);
        if (std::abs(deltaSpeedSwipe) < kInertiaStop) inertiaMove = false;
    }
    UpdateTapTargets();
}

void CampainMapController::UpdateTouch() {
    if (engine::Input::touchCount() != 1) return;
    switch (engine::Input::GetTouch(0).phase) {
        case engine::TouchPhase::Began:
            // The name reads backwards: true when the touch is on the map, under every screen.
            if (TalvexFramework::UltilsFuntion::isClickOverUI()) isTouchDownOverUI = true;
            mapPosDown = mapPosition();
            posTouchDown = TouchWorldPoint(0);
            inertiaMove = false;
            currentPosTouch = posTouchDown;
            deltaSpeedSwipe = 0.f;
            break;
        case engine::TouchPhase::Moved: {
            if (!isTouchDownOverUI) break;
            const glm::vec3 p = TouchWorldPoint(0);
            deltaSpeedSwipe = p.x - currentPosTouch.x;
            currentPosTouch = p;
            SetMapX(mapPosDown.x + currentPosTouch.x - posTouchDown.x);
            CheckChangeMark(false);
            if (!isScrolling && glm::distance(posTouchDown, currentPosTouch) > kTapSlop) isScrolling = true;
            break;
        }
        case engine::TouchPhase::Ended: OnTouchEnded(); break;
        case engine::TouchPhase::Canceled:
            // A touch the system took away is over: the next one starts clean, and a touch that
            // then begins over a screen element does not drag the map.
            isTouchDownOverUI = isScrolling = false;
            break;
        default: break;
    }
}

void CampainMapController::OnTouchEnded() {
    if (isTouchDownOverUI) {
        UpdateTapTargets();
        inertiaMove = deltaSpeedSwipe != 0.f;
        currentPosTouch = TouchWorldPoint(0);
        const bool tap = glm::distance(posTouchDown, currentPosTouch) < kTapSlop && !isScrolling;
        if (tap) {
            for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(glm::vec2(currentPosTouch))) {
                auto it = dictButtonLevel.find(hit->node());
                if (it == dictButtonLevel.end()) continue;
                // The level the button was labelled with, not its text read back.
                if (it->second.goActive->activeSelf()) ClickLevel(it->second.level);
                break;
            }
        }
    }
    isTouchDownOverUI = false;
    isScrolling = false;
}

// A wheel turned down, or a touchpad swept to the right, moves on to the later levels (the strip
// goes left), as a drag to the left does.
void CampainMapController::UpdateWheel() {
    const float notches = engine::Input::mouseScrollDelta() - engine::Input::mouseScrollDeltaX();
    if (notches == 0.f || !engine::Input::mousePresent()) return;
    if (!engine::EventSystem::current().RaycastAll(engine::Input::mousePosition()).empty()) return;
    inertiaMove = false;
    SetMapX(mapPosition().x + notches * kWheelStep);
    CheckChangeMark(true);
}
