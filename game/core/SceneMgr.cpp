/*
 * Switches the game between home and battle by toggling objects that stay in the world, not by
 * loading separate scenes. Both switches first make sure the home object and battlefield exist,
 * then change the music, the isInBattle flag, the camera pose, the time scale, the canvases and
 * the popups. OnScreenChanged reads that same flag to decide whether the camera needs a new battle
 * size.
 */
#include "core/SceneMgr.h"

#include "engine/render/FrameReport.h"

#include "assets/AssetLoaders.h"
#include "audio/AudioMgr.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/GameMgr.h"
#include "core/HomeMgr.h"
#include "core/StaticVariable.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "ui/framework/PopupMgr.h"

namespace TalvexFramework {

// Keeps size times aspect ratio at about 12.4, so a narrower screen gets a larger size. For a 9:16
// screen the ratio is 0.5625 and the size about 22.04; for 3:4 it is about 16.53.
float SceneMgr::GameplayOrthographicSize(float screenWidth, float screenHeight) {
    return 12.400001f / (screenWidth / screenHeight);
}

void SceneMgr::OnScreenChanged() {
    gameMgr->SetGameConfig();
    if (StaticVariable::isInBattle && gameMgr->mainCamera)
        gameMgr->mainCamera->orthographicSize =
            GameplayOrthographicSize(StaticVariable::screenWidth, StaticVariable::screenHeight);
}

// Creates only what is missing, so repeated calls are cheap. The battlefield is switched off at
// once and stays so until LoadGameplay turns it on.
void SceneMgr::EnsureSceneObjects() {
    if (!gameMgr->homeMgr) {
        engine::Node* home = engine::World::Instantiate(*AssetLoaders::LoadPrefab("Scene/Home"));
        gameMgr->homeMgr = home->GetComponent<HomeMgr>();
    }
    if (!gameMgr->gameplayMgr) {
        engine::Node* field = engine::World::Instantiate(*AssetLoaders::LoadPrefab("Battle/Battlefield"));
        field->SetActive(false);
        gameMgr->gameplayMgr = field->GetComponent<GamePlayMgr>();
    }
}

void SceneMgr::LoadSceneHome() {
    EnsureSceneObjects();
    gameMgr->audioMgr->PlaySound(SoundID::MusicHome, true);
    gameMgr->audioMgr->StopSound(SoundID::MusicGameplay);
    // Raised on every entry to home, even when no battle came before, and while isInBattle still
    // has its old value.
    gameMgr->gameEvents->onExitGameplay.Raise();
    StaticVariable::isInBattle = false;
    if (engine::Camera* cam = gameMgr->mainCamera) {
        cam->node()->SetPosition(GameConfig::CamPosHome);
        cam->node()->SetEulerAngles(GameConfig::CamRotHome);
        cam->orthographicSize = 9.f;
    }
    // Undoes a scale left by the previous state; at 0, game-time waits would stay held.
    engine::Time::SetTimeScale(1.f);
    gameMgr->popupMgr->ActiveCanvasHome();
    gameMgr->popupMgr->DeactiveCanvasGameplay();
    gameMgr->homeMgr->node()->SetActive(true);
    gameMgr->gameplayMgr->node()->SetActive(false);
    // Shown once: a second showing would put another home frame over the first.
    if (!gameMgr->popupMgr->CheckPopupActive(UIName::UIHome))
        gameMgr->popupMgr->ShowPopup(UIName::UIHome, CanvasType::CanvasPopupHome);
    for (UIName hidden : {UIName::UIGameplay, UIName::PopupVictory, UIName::PopupFailed, UIName::PopupPause})
        gameMgr->popupMgr->HidePopUp(hidden);
}

void SceneMgr::LoadGameplay() {
    engine::FrameReport::Mark("battle");
    EnsureSceneObjects();
    gameMgr->audioMgr->PlaySound(SoundID::MusicGameplay, true);
    gameMgr->audioMgr->StopSound(SoundID::MusicHome);
    StaticVariable::isInBattle = true;
    // The window may have changed shape since start-up (a resize, full screen): frame for the screen
    // of now.
    gameMgr->SetGameConfig();
    if (engine::Camera* cam = gameMgr->mainCamera) {
        cam->node()->SetPosition(GameConfig::CamPosGameplay);
        cam->node()->SetEulerAngles(GameConfig::CamRotGameplay);
        cam->orthographicSize = GameplayOrthographicSize(StaticVariable::screenWidth, StaticVariable::screenHeight);
    }
    engine::Time::SetTimeScale(1.f);
    gameMgr->popupMgr->ActiveCanvasGameplay();
    gameMgr->popupMgr->DeactiveCanvasHome();
    gameMgr->popupMgr->ShowPopup(UIName::UIGameplay, CanvasType::CanvasGameplay);
    for (UIName hidden : {UIName::UIHome, UIName::UIEnterBattle, UIName::UIArena}) gameMgr->popupMgr->HidePopUp(hidden);
    gameMgr->homeMgr->node()->SetActive(false);
    if (gameMgr->campainMap) gameMgr->campainMap->SetActive(false);
    gameMgr->gameplayMgr->node()->SetActive(true);
    // Comes last, when the camera, canvas and popup are set and the battlefield node has been
    // switched on.
    gameMgr->gameplayMgr->EnterGame(false);
}

}  // namespace TalvexFramework
