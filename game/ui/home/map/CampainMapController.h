// The campaign map: a world-space strip of map parts (islands with numbered level buttons) that the
// player swipes sideways, with inertia, behind the home screen's map tab. The strip is endless in
// effect: once it has been dragged far enough it jumps back by one part while every button is
// relabelled one part's worth of levels further, so a campaign of any length is shown with the
// same few buttons, and the level under any screen point stays the same across the jump.
//
// Layout (the controller's node): its children are the map parts, `sizePartMap` local units apart,
// left to right. Each part has "island" (decorations, five levels each) and "levels" (buttons with
// a 2D collider, see ModelLevelButton), the same number of buttons in every part.
//
//   map->MarkMap(3);        // page 3: button c shows level c + 3 * G
//   map->ClickLevel(12);    // the team screen for level 13 on screen
//
// Pages only relabel: nothing is built or destroyed while the player scrolls.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "ui/home/map/ModelGroupLevel.h"
#include "ui/home/map/ModelLevelButton.h"

namespace Morrowfen {
class ITutorialFocus;
}
namespace engine {
class Collider2D;
}

class CampainMapController : public engine::Component {
public:
    ENGINE_COMPONENT(CampainMapController)

    // Named in errors about the layout.
    static constexpr const char* kLayoutPath = "Scene/CampainMap";
    // A touch that moves further than this (world units) is a swipe, never a tap.
    static constexpr float kTapSlop = 0.3f;
    // Share of the remaining glide lost every frame, and the step below which it stops.
    static constexpr float kInertiaDamping = 0.02f;
    static constexpr float kInertiaStop = 0.03f;
    // World units beyond the screen's edges within which buttons keep their collider.
    static constexpr float kTapMargin = 4.f;
    // World units the strip moves for one notch of a mouse wheel.
    static constexpr float kWheelStep = 2.5f;

    float sizePartMap = 228.f;
    float mapSize = 0.f;
    std::unordered_map<engine::Node*, ModelGroupLevel> dictGroupLevel;
    // Every button, part by part; the position in this list is the button index.
    std::vector<engine::Node*> buttonOrder;
    std::unordered_map<engine::Node*, ModelLevelButton> dictButtonLevel;
    std::vector<engine::Node*> isLandLevels;
    int currentMarkMap = -1;
    int maxLevel1Group = 0;
    float minMarkPos = 0.f, maxMarkPos = 0.f;
    int minMarkChange = 0, maxMarkChange = 0;
    float minPosLastMark = 0.f;
    float worldScreenWidth = 0.f;

    // The map under the root's `campainMap` scene object (ui::CampainMap()), or null when there is
    // none; how the root and the tutorial reach ClickLevel and ShowTutClickLevel.
    static CampainMapController* Find();

    // The current page; writing another value relabels every button and island.
    int MarkMap() const { return currentMarkMap; }
    void MarkMap(int value);

    // The team screen for a campaign level, as a tap on its button opens it.
    void ClickLevel(int levelIndex);
    // Points the tutorial at the second button of the map (level 1 on the first page). With no
    // overlay given, the overlay is brought up and pointed.
    void ShowTutClickLevel(Morrowfen::ITutorialFocus* tutorial, int level);

    // The page check after every move: jumps a page when the strip has gone past a threshold, and
    // holds it inside the first and the last page.
    void CheckChangeMark(bool isInertiaMove);

    // The button showing `level` now, or null when no button shows it.
    ModelLevelButton* ButtonShowing(int level);
    ModelLevelButton& ButtonAt(size_t index) { return dictButtonLevel.at(buttonOrder.at(index)); }
    // Whether a glide from a released swipe is running.
    bool isGliding() const { return inertiaMove; }
    // The strip's position (its x is what the player scrolls).
    glm::vec3 mapPosition() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetUp();
    void MeasureScreen();
    void ResetTouch();
    void UpdateTouch();
    void UpdateWheel();
    void OnTouchEnded();
    void SetMapX(float x);
    void UpdateTapTargets();
    glm::vec3 TouchWorldPoint(int touchIndex) const;

    // The scrolling routine's state.
    glm::vec3 mapPosDown{0.f};
    glm::vec3 posTouchDown{0.f};
    glm::vec3 currentPosTouch{0.f};
    float deltaSpeedSwipe = 0.f;
    bool inertiaMove = false;
    bool isTouchDownOverUI = false;
    bool isScrolling = false;

    float x0_ = 0.f;  // world x of the first place after the last level, at set-up
    // Each button's collider and its x along the strip (map units from the map's origin), in
    // button order: only the colliders on or near the screen are kept in the physics world.
    std::vector<engine::Collider2D*> colliders_;
    std::vector<float> stripX_;
    uint64_t screenVersion_ = 0;
};
