/*
 * Plays the tutorial through scripted input, as a state machine that Update advances a little each
 * frame. It waits for loading, follows the overlay's focus step by step, waits out the tutorial
 * battle, taps the result popup away and then follows the remaining steps. Progress is read from
 * StaticVariable and the shown screens, not assumed from the input sent, so an action without
 * effect is noticed and repeated. Fail can end the run from each working phase, and summary_ then
 * holds the reason.
 */
#include "ui/tutorial/AutoplayTutorial.h"

#include <algorithm>
#include <cstdio>

#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/UITutorial.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// A player looks before acting: the frame has popped in and the screen under it has settled.
constexpr double kLookSeconds = 1.2;
// The screenshot of a step is taken on the frame after it is asked for; the player acts after it.
constexpr double kActAfterShot = 0.1;
// An action that did not move the step on is tried again after this, up to kTries times.
constexpr double kRetrySeconds = 4.0;
constexpr int kTries = 3;
// Real seconds a battle may last before the run gives up.
constexpr double kBattleSeconds = 900.0;
// The result popup's cards pop in face down, then the player reads them.
constexpr double kResultLook = 4.5, kRewardsLook = 3.5;

// Unscaled time, because the tutorial freezes the battle through the time scale, and scaled waits
// would stand still with it.
double Now() { return engine::Time::unscaledTimeAsDouble(); }

std::string StepName(TutorialStep step) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d_", static_cast<int>(step));
    return prefix + std::string(EnumName(step));
}

engine::Node* Element(PopupMgr& popups, UIName screen, const char* name) {
    engine::Node* root = popups.ShownInstance(screen);
    engine::Node* e = root ? root->FindTransformRecursive(name) : nullptr;
    return e && e->activeInHierarchy() ? e : nullptr;
}

// Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and (300, 260)
// give (200, 230).
glm::vec2 Centre(engine::Node* element) {
    glm::vec3 c[4];
    element->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

}  // namespace

TutorialAutoplay::TutorialAutoplay(TutorialAutoplayOptions options) : options_(std::move(options)) {}

// Defined here, where ScriptedInput is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TutorialAutoplay::~TutorialAutoplay() = default;

void TutorialAutoplay::Enter(Phase p) {
    phase_ = p;
    since_ = Now();
    // The scripted input belongs to the world it feeds: it goes when the run ends.
    if (p == Phase::Done) input_.reset();
}

double TutorialAutoplay::InPhase() const { return Now() - since_; }

// Returns true, Update's value for a finished run, so a caller can fail and leave in one
// statement.
bool TutorialAutoplay::Fail(const std::string& why) {
    summary_ = "autoplay-tutorial: " + why;
    engine::LogError(summary_);
    failed_ = true;
    Enter(Phase::Done);
    return true;
}

bool TutorialAutoplay::Update(GameMgr* root) {
    if (phase_ == Phase::Done) return true;
    if (!root || root->ReportLoadAsyncDone() != 0) return false;
    switch (phase_) {
        case Phase::WaitLoading:
            input_ = std::make_unique<engine::ScriptedInput>(engine::World::Current());
            if (StaticVariable::currentTutStep == TutorialStep::None) return Fail("this start shows no tutorial");
            Enter(Phase::Follow);
            stepSince_ = Now();
            return false;
        case Phase::Follow: return Follow(*root);
        case Phase::Battle: return Battle(*root);
        case Phase::Result: return Result(*root);
        case Phase::Done: return true;
    }
    return true;
}

bool TutorialAutoplay::Follow(GameMgr& root) {
    const TutorialStep step = StaticVariable::currentTutStep;
    // No step left is a success only when the last step acted on was BattleLevel1 and a battle is
    // running. Otherwise the tutorial stopped early, and that is a failure.
    if (step == TutorialStep::None) {
        if (!stepsDone_.empty() && stepsDone_.back() == TutorialStep::BattleLevel1 && StaticVariable::isInBattle) {
            summary_ = "autoplay-tutorial: all " + std::to_string(stepsDone_.size()) + " steps done, the tutorial battle " +
                       (won_ ? "won" : "lost") + ", level 2's battle begun";
            engine::LogInfo(summary_);
            Enter(Phase::Done);
            return true;
        }
        return Fail("the tutorial ended after " + std::string(stepsDone_.empty() ? "no step" : EnumName(stepsDone_.back())));
    }
    // The first card is played: the battle runs on until it is decided.
    if (step == TutorialStep::ClickTabCard && StaticVariable::isInBattle && !StaticVariable::isEndGame) {
        if (options_.playBattle)
            if (UIGameplay* hud = root.uiMgr->uiGameplay; hud && !hud->node()->GetComponent<AutoplayHud>())
                hud->node()->AddComponent<AutoplayHud>();
        engine::LogInfo(std::string("autoplay-tutorial: the tutorial battle, ") + (options_.playBattle ? "played" : "not played"));
        Enter(Phase::Battle);
        return false;
    }
    engine::Node* shown = root.popupMgr->ShownInstance(UIName::UITutorial);
    UITutorial* overlay = shown ? shown->GetComponent<UITutorial>() : nullptr;
    engine::Node* focus = overlay ? overlay->focus() : nullptr;
    // A new focus within the same step counts as a fresh start too, with its own look time and
    // tries. The old focus is only compared, never dereferenced, so it may point to a node that is
    // gone.
    if (step != seenStep_ || focus != seenFocus_) {
        seenStep_ = step;
        seenFocus_ = focus;
        stepSince_ = Now();
        lastAct_ = -1.0;
        tries_ = 0;
        shot_ = false;
    }
    const double looked = Now() - stepSince_;
    if (!focus) {
        if (looked > options_.giveUpSeconds) return Fail("step " + std::string(EnumName(step)) + " points at nothing");
        return false;
    }
    if (looked < kLookSeconds) return false;
    if (!shot_) {
        shot_ = true;
        if (options_.onStep) options_.onStep(StepName(step));
        return false;
    }
    if (looked < kLookSeconds + kActAfterShot) return false;
    if (lastAct_ >= 0.0 && Now() - lastAct_ < kRetrySeconds) return false;
    // With nothing moving on, the tries come at about 1.3, 5.3 and 9.3 seconds after the focus was
    // first seen. At about 13.3 the counter reaches 4, which is over kTries, and the run fails
    // without a fourth action.
    if (++tries_ > kTries) return Fail("step " + std::string(EnumName(step)) + " does not move on");
    lastAct_ = Now();
    Act(*overlay, step);
    return false;
}

void TutorialAutoplay::Act(UITutorial& overlay, TutorialStep step) {
    // Recorded when acted on, whether or not the action works; a retry does not add the step
    // twice.
    if (std::find(stepsDone_.begin(), stepsDone_.end(), step) == stepsDone_.end()) stepsDone_.push_back(step);
    const glm::vec2 from = overlay.FrameScreenCenter(1);
    if (!TutorialSteps::IsDragStep(step)) {
        input_->Tap(from);
        return;
    }
    // A drag as a finger does it: pressed on the card, first a little sideways (so the list knows
    // it is a drag, not a scroll), then across to the place, held there a moment, let go.
    const glm::vec2 to = overlay.FrameScreenCenter(2);
    // The whole drag is queued in one go. Four moves of 12 go 48 to the right by frame 4, then 24
    // moves blend from there to the target, reached at frame 28. The release at frame 31 leaves
    // the short hold.
    constexpr int kSideFrames = 4, kMoveFrames = 24;
    constexpr float kSideStep = 12.f;
    input_->Press(from, 0, 0);
    glm::vec2 at = from;
    for (int i = 1; i <= kSideFrames; ++i) {
        at = from + glm::vec2(kSideStep * static_cast<float>(i), 0.f);
        input_->Move(at, 0, i);
    }
    for (int i = 1; i <= kMoveFrames; ++i)
        input_->Move(glm::mix(at, to, static_cast<float>(i) / kMoveFrames), 0, kSideFrames + i);
    input_->Release(to, 0, kSideFrames + kMoveFrames + 3);
}

bool TutorialAutoplay::Battle(GameMgr&) {
    if (StaticVariable::isEndGame) {
        Enter(Phase::Result);
        return false;
    }
    if (InPhase() > kBattleSeconds) return Fail("the tutorial battle never ended");
    return false;
}

bool TutorialAutoplay::Result(GameMgr& root) {
    PopupMgr& popups = *root.popupMgr;
    const bool victory = popups.CheckPopupActive(UIName::PopupVictory);
    const bool defeat = popups.CheckPopupActive(UIName::PopupFailed);
    if (!victory && !defeat) return InPhase() < 8.0 ? false : Fail("no result popup after the tutorial battle");
    won_ = victory;
    if (InPhase() < kResultLook) return false;
    engine::Node* next = nullptr;
    if (victory && !opened_) {
        engine::Node* open = Element(popups, UIName::PopupVictory, "bt_tap_open");
        if (!open) return Fail("no bt_tap_open on the victory popup");
        input_->Tap(Centre(open));
        opened_ = true;
        // Restarts the phase clock at the tap, so kRewardsLook and the 8-second limit for bt_home
        // count from the opening, not from the end of the battle. A defeat has no such second
        // stage.
        since_ = Now();
        return false;
    }
    if (victory) {
        if (InPhase() < kRewardsLook) return false;
        next = Element(popups, UIName::PopupVictory, "bt_home");
        if (!next) return InPhase() < 8.0 ? false : Fail("the victory popup's footer never came");
    } else {
        next = Element(popups, UIName::PopupFailed, "bt_back");
        if (!next) return Fail("no bt_back on the defeat popup");
    }
    input_->Tap(Centre(next));
    engine::LogInfo(std::string("autoplay-tutorial: the tutorial battle ") + (victory ? "won" : "lost") + ", back home");
    Enter(Phase::Follow);
    // Makes the next step look new to Follow, which then resets its look time and tries instead of
    // using values from before the battle.
    seenStep_ = TutorialStep::None;
    return false;
}

}  // namespace Morrowfen
