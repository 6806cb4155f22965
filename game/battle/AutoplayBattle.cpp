/*
 * Runs one campaign battle as a small state machine that is advanced by one call per frame.
 * RunAutoplayBattle waits until the root reports loading done, lets Begin set up level, opponent
 * and player bot, then watches for the end of the battle or the time limit, and finally lingers
 * before it answers true. The phase, the two time stamps and the summary live in a single static
 * object, so both overloads continue the same run.
 */
#include "battle/AutoplayBattle.h"

#include "battle/BaseTower.h"
#include "battle/BattleAccess.h"
#include "battle/BattleSimulator.h"
#include "battle/GamePlayMgr.h"
#include "battle/HeadlessPlayerDriver.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "core/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/UIMgr.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

enum class Phase { WaitLoading, Running, Lingering, Done };

struct Autoplay {
    Phase phase = Phase::WaitLoading;
    double startedAt = 0.0, endedAt = 0.0;
    std::string summary;
};

// Nothing sets the phase back from Done, so one process plays a single autoplay battle and later
// calls answer true at once, whatever level they pass.
Autoplay& State() {
    static Autoplay a;
    return a;
}

// The battlefield of the scene, made from its template when the scene has none yet.
GamePlayMgr* Battlefield(GameMgr& root) {
    if (root.gameplayMgr) return root.gameplayMgr;
    sim::RegisterBattleTemplateTypes();
    engine::Node* field = engine::World::Instantiate(*engine::Resources::LoadPrefab("Battle/Battlefield"));
    root.gameplayMgr = field->GetComponent<GamePlayMgr>();
    return root.gameplayMgr;
}

// The battle pose of the single camera, as the battle state of the scene flow sets it: the visible
// width stays about 24.8 world units whatever the screen's shape.
void PoseBattleCamera(GameMgr& root) {
    engine::Camera* cam = root.mainCamera ? root.mainCamera : engine::Camera::main();
    if (!cam) return;
    float aspect = StaticVariable::screenHeight > 0.f ? StaticVariable::screenWidth / StaticVariable::screenHeight : 0.f;
    if (aspect <= 0.f && engine::Screen::height() > 0)
        aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (aspect <= 0.f) aspect = 16.f / 9.f;
    cam->node()->SetPosition(GameConfig::CamPosGameplay);
    cam->node()->SetEulerAngles(GameConfig::CamRotGameplay);
    // The orthographic size is half the visible height, so dividing half the wanted width by the
    // aspect fixes the width. At 16:9 the size is 6.975, at 4:3 it is 9.3, and both show 24.8
    // units across.
    cam->orthographicSize = 12.400001f / aspect;
}

std::string TeamText(const DataTeamSave& team) {
    std::string out;
    for (const auto& s : team.slots)
        if (s.charID != CharacterID::None) out += (out.empty() ? "" : " ") + std::string(EnumName(s.charID)) + ":" + std::to_string(s.level);
    return out;
}

void Begin(GameMgr& root, const AutoplayOptions& o) {
    GamePlayMgr* gm = Battlefield(root);
    // Level, mode and opponent are set before the battle is entered, because spawning reads them:
    // BaseCharacter, for one, scales enemy health by currentLevelCampain.
    StaticVariable::currentLevelCampain = o.level;
    StaticVariable::battleMode = BattleType::Campain;
    gm->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(o.level);
    engine::LogInfo("autoplay: campaign level " + std::to_string(o.level + 1) + " against " + TeamText(gm->teamOpponent));
    root.sceneMgr->LoadGameplay();
    if (!StaticVariable::isInBattle) {
        // The scene flow has no battle state yet: enter the battle directly.
        StaticVariable::isInBattle = true;
        PoseBattleCamera(root);
        gm->node()->SetActive(true);
        gm->EnterGame(false);
    }
    // With the battle HUD up the bot taps its cards; without it the headless driver plays.
    if (UIGameplay* hud = root.uiMgr->uiGameplay; hud && hud->isShown()) {
        if (!hud->node()->GetComponent<AutoplayHud>()) hud->node()->AddComponent<AutoplayHud>();
    } else {
        // An existing driver is reused, so the field does not end up with two of them playing the
        // same side.
        auto* driver = gm->node()->GetComponent<HeadlessPlayerDriver>();
        if (!driver) driver = gm->node()->AddComponent<HeadlessPlayerDriver>();
        driver->StartBattle();
    }
    State().startedAt = engine::Time::timeAsDouble();
}

}  // namespace

bool RunAutoplayBattle(GameMgr* root, int level) {
    AutoplayOptions o;
    o.level = level;
    return RunAutoplayBattle(root, o);
}

bool RunAutoplayBattle(GameMgr* root, const AutoplayOptions& o) {
    Autoplay& a = State();
    const double now = engine::Time::timeAsDouble();
    switch (a.phase) {
        case Phase::WaitLoading:
            // ReportLoadAsyncDone answers 0 once loading is finished; until then the phase stays
            // as it is and the next frame asks again.
            if (!root || root->ReportLoadAsyncDone() != 0) return false;
            try {
                Begin(*root, o);
            } catch (const std::exception& e) {
                // A failed start goes straight to Done without lingering, since there is no result
                // on screen to wait for. The caller still gets true and finds the reason in the
                // summary.
                a.summary = std::string("autoplay: the battle could not start: ") + e.what();
                engine::LogError(a.summary);
                a.phase = Phase::Done;
                return true;
            }
            a.phase = Phase::Running;
            return false;
        case Phase::Running: {
            const bool timeout = now - a.startedAt >= o.maxSeconds;
            if (!StaticVariable::isEndGame && !timeout) return false;
            GamePlayMgr* gm = battle::Gameplay();
            const auto* enemy = gm && gm->trTowerEnemy ? gm->trTowerEnemy->GetComponent<BaseTower>() : nullptr;
            // The time limit is tested first, so a battle that ends in the very frame the limit is
            // reached counts as undecided. Otherwise the enemy tower decides: health at or below 0
            // is a victory, and a tower that cannot be found reads as defeat.
            const char* result = timeout ? "undecided" : (enemy && enemy->health() <= 0.f ? "victory" : "defeat");
            char line[160];
            std::snprintf(line, sizeof line, "autoplay: %s after %.1f s of battle", result, now - a.startedAt);
            a.summary = line;
            engine::LogInfo(a.summary);
            // Lingering is measured in unscaled time, unlike the battle itself, so a slowed or
            // stopped game clock at the end cannot hold the run in this phase.
            a.endedAt = engine::Time::unscaledTimeAsDouble();
            a.phase = Phase::Lingering;
            return false;
        }
        case Phase::Lingering:
            if (engine::Time::unscaledTimeAsDouble() - a.endedAt < o.lingerSeconds) return false;
            a.phase = Phase::Done;
            return true;
        case Phase::Done: return true;
    }
    return true;
}

const std::string& AutoplaySummary() { return State().summary; }

}  // namespace Morrowfen
