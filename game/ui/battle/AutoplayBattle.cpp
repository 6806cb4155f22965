/*
 * Plays one campaign battle as a state machine that moves on by at most one phase per call. The
 * driver compares the real time spent in the current phase with that phase's waits, checks the
 * screen, then taps or presses a key through scripted input and enters the next phase. Progress is
 * kept in one static object shared by the driver, its helpers and the two result getters. Failures
 * go through one helper that logs, records the reason and ends the run. Nothing leaves the final
 * phase, so a process gets one run.
 */
#include "ui/battle/AutoplayBattle.h"

#include <cstdio>
#include <memory>

#include "battle/BaseTower.h"
#include "battle/GamePlayMgr.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// Phases follow this order with two exceptions: Paused goes back to Battle, and a defeat goes from
// WaitResult straight to Home.
enum class Phase { WaitLoading, TeamScreen, Fighting, Battle, Paused, WaitResult, Opened, Home, Done };

struct Autoplay {
    Phase phase = Phase::WaitLoading;
    double since = 0.0;        // real time the phase began
    double battleStart = 0.0;  // game time
    bool paused = false, victory = false, failed = false, closedAd = false;
    std::string summary;
    std::unique_ptr<engine::ScriptedInput> input;
};

Autoplay& State() {
    static Autoplay a;
    return a;
}

// Unscaled time, so the waits still run out while a pause holds the time scale at 0, and last
// equally long at x1 and x2.
double Now() { return engine::Time::unscaledTimeAsDouble(); }

// The loop's state lives until the process exits, its scripted input only as long as the world it
// feeds: it goes when the loop ends, while that world still exists.
void Enter(Autoplay& a, Phase p) {
    a.phase = p;
    a.since = Now();
    if (p == Phase::Done) a.input.reset();
}

// Returns true so that the driver can end the loop with `return Fail(...)`. The reason replaces an
// earlier battle summary, so a victory whose way home fails reports the failure.
bool Fail(Autoplay& a, const std::string& why) {
    a.summary = "autoplay: " + why;
    engine::LogError(a.summary);
    a.failed = true;
    Enter(a, Phase::Done);
    return true;
}

// The element of a shown screen, by name; null when the screen is not up.
engine::Node* Element(PopupMgr& popups, UIName screen, const char* name) {
    engine::Node* root = popups.ShownInstance(screen);
    engine::Node* e = root ? root->FindTransformRecursive(name) : nullptr;
    // An element that exists but is hidden counts as absent, which lets callers poll for a button
    // that appears late.
    return e && e->activeInHierarchy() ? e : nullptr;
}

// A tap at the centre of an element, where a finger would land.
bool Tap(Autoplay& a, engine::Node* element) {
    auto* rt = element ? element->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal, so their average is the centre wherever the pivot sits: (100,
    // 40) and (300, 100) give (200, 70).
    a.input->Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    return true;
}

void Summarise(Autoplay& a, GameMgr& root, bool timeout) {
    const auto* enemy = root.gameplayMgr && root.gameplayMgr->trTowerEnemy
                            ? root.gameplayMgr->trTowerEnemy->GetComponent<BaseTower>()
                            : nullptr;
    // A timeout or a missing enemy tower leaves this false, and WaitResult then looks for the
    // defeat popup.
    a.victory = !timeout && enemy && enemy->health() <= 0.f;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: %s after %.1f s of battle",
                  timeout ? "undecided" : (a.victory ? "victory" : "defeat"), engine::Time::timeAsDouble() - a.battleStart);
    a.summary = line;
    engine::LogInfo(a.summary);
}

}  // namespace

bool RunAutoplayBattle(GameMgr* root, int level) {
    AutoplayOptions o;
    o.level = level;
    return RunAutoplayBattle(root, o);
}

bool RunAutoplayBattle(GameMgr* root, const AutoplayOptions& o) {
    Autoplay& a = State();
    // Tested before the root, so the answer stays true even if the root is gone by then.
    if (a.phase == Phase::Done) return true;
    // Holds back every phase while loading is reported, but the phase clock keeps running
    // meanwhile.
    if (!root || root->ReportLoadAsyncDone() != 0) return false;
    PopupMgr& popups = *root->popupMgr;
    const double inPhase = Now() - a.since;
    switch (a.phase) {
        case Phase::WaitLoading:
            a.input = std::make_unique<engine::ScriptedInput>(engine::World::Current());
            if (!UIEnterBattle::ShowForCampainLevel(o.level)) return Fail(a, "the team screen could not open");
            engine::LogInfo("autoplay: team screen for campaign level " + std::to_string(o.level + 1));
            Enter(a, Phase::TeamScreen);
            return false;
        case Phase::TeamScreen:
            if (inPhase < 2.5) return false;  // the cards pop in; a player looks first
            if (!Tap(a, Element(popups, UIName::UIEnterBattle, "bt_fight"))) return Fail(a, "no fight button");
            Enter(a, Phase::Fighting);
            return false;
        case Phase::Fighting:
            // The battle gets 2 real seconds to start; once it has, the HUD must already be up.
            if (!StaticVariable::isInBattle) return inPhase < 2.0 ? false : Fail(a, "the fight button started no battle");
            if (UIGameplay* hud = root->uiMgr->uiGameplay; hud && hud->isShown()) {
                if (!hud->node()->GetComponent<AutoplayHud>()) hud->node()->AddComponent<AutoplayHud>();
            } else {
                return Fail(a, "the battle has no HUD");
            }
            // Set once per run and not on the return from a pause, so the limit and the summary
            // cover the whole battle. It is game time: 900 seconds at x2 pass in 450 real ones.
            a.battleStart = engine::Time::timeAsDouble();
            Enter(a, Phase::Battle);
            return false;
        case Phase::Battle: {
            const double t = engine::Time::timeAsDouble() - a.battleStart;
            // The end is tested before the pause, so a decided battle is not paused.
            if (StaticVariable::isEndGame || t >= o.maxSeconds) {
                Summarise(a, *root, t >= o.maxSeconds);
                Enter(a, Phase::WaitResult);
                return false;
            }
            // Pause is off while the tutorial runs, for the bot as for a player.
            if (!a.paused && o.pauseAt >= 0 && t >= o.pauseAt && StaticVariable::currentTutStep == TutorialStep::None) {
                // Stays set when Battle is entered again; without it the bot would pause anew as
                // soon as it continued.
                a.paused = true;
                a.input->KeyPress(engine::Key::Escape);
                engine::LogInfo("autoplay: paused with Esc");
                Enter(a, Phase::Paused);
            }
            return false;
        }
        case Phase::Paused:
            if (inPhase < o.pauseFor) return false;
            // Checked only after the wait, which gives the popup time to open before Space is sent
            // to it.
            if (!popups.CheckPopupActive(UIName::PopupPause)) return Fail(a, "Esc did not pause the battle");
            a.input->KeyPress(engine::Key::Space);
            engine::LogInfo("autoplay: continued with Space");
            Enter(a, Phase::Battle);
            return false;
        case Phase::WaitResult: {
            const UIName popup = a.victory ? UIName::PopupVictory : UIName::PopupFailed;
            if (!popups.CheckPopupActive(popup)) return inPhase < 6.0 ? false : Fail(a, "no result popup");
            // Counted from the end of the battle, not from the popup: one that opens after 1 s is
            // tapped at 4.5 s, one that opens after 5 s at once.
            if (inPhase < 4.5) return false;  // the cards pop in face down
            if (a.victory) {
                if (!Tap(a, Element(popups, popup, "bt_tap_open"))) return Fail(a, "no bt_tap_open");
                engine::LogInfo("autoplay: rewards opened");
                Enter(a, Phase::Opened);
            } else {
                if (!Tap(a, Element(popups, popup, "bt_back"))) return Fail(a, "no bt_back");
                Enter(a, Phase::Home);
            }
            return false;
        }
        case Phase::Opened: {
            engine::Node* home = Element(popups, UIName::PopupVictory, "bt_home");
            // The button may take up to 6 s to show, and is not tapped before 3.5 s even if it
            // shows sooner.
            if (!home) return inPhase < 6.0 ? false : Fail(a, "the footer never came");
            if (inPhase < 3.5) return false;  // the player reads the cards
            Tap(a, home);
            engine::LogInfo("autoplay: back home");
            Enter(a, Phase::Home);
            return false;
        }
        case Phase::Home: {
            if (!popups.CheckPopupActive(UIName::UIHome)) return inPhase < 2.0 ? false : Fail(a, "the home screen did not come back");
            // Leaving a battle may show an interstitial: the player closes it once its button is up.
            if (engine::Node* ad = engine::World::Current().FindRoot("HouseAdOverlay"); ad && ad->activeInHierarchy()) {
                engine::Node* close = ad->FindTransformRecursive("bt_close");
                if (close && close->activeInHierarchy() && !a.closedAd) {
                    // Remembers a sent tap, so the close button is not tapped again on the
                    // following frames.
                    a.closedAd = Tap(a, close);
                    engine::LogInfo("autoplay: closed the advert");
                }
                // Entering Home again restarts its clock every frame the advert is up, so the
                // closing 1.5 s count from its disappearance.
                Enter(a, Phase::Home);
                return false;
            }
            if (inPhase < 1.5) return false;
            Enter(a, Phase::Done);
            return true;
        }
        case Phase::Done: return true;
    }
    return true;
}

// Refers to the static state, so the reference stays valid, but its text changes if a later step
// fails.
const std::string& AutoplaySummary() { return State().summary; }
bool AutoplayFailed() { return State().failed; }

}  // namespace Morrowfen
