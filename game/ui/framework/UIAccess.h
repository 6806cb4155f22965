// What the screens need of the rest of the game, in one place: the event hub, the popup and scene
// managers, the data, adverts, sounds, registries, the battle manager and the root's timers. Screens
// include this instead of the root, so a screen can be built and tested without the whole game and
// no screen reaches into the root's singleton.
#pragma once
#include <functional>
#include <string>

#include "core/Enums.h"
#include "engine/time/Routine.h"

namespace engine {
class Camera;
class Node;
}
class GamePlayMgr;

namespace TalvexFramework {
class AdsMgr;
class AudioMgr;
class GameDataMgr;
class GameEvents;
class HomeMgr;
class IAPMgr;
class MaterialMgr;
class PopupMgr;
class PrefabsMgr;
class SceneMgr;
class SpriteMgr;
class UIMgr;
}  // namespace TalvexFramework

namespace TalvexFramework::ui {

// Where the screens find the managers. Each member left empty falls back to the root; tests
// install their own.
struct UIServices {
    GameEvents* events = nullptr;
    PopupMgr* popups = nullptr;
    SceneMgr* scenes = nullptr;
    GameDataMgr* data = nullptr;
    AdsMgr* ads = nullptr;
    AudioMgr* audio = nullptr;
    UIMgr* registry = nullptr;
    SpriteMgr* sprites = nullptr;
    MaterialMgr* materials = nullptr;
    PrefabsMgr* prefabs = nullptr;
    IAPMgr* store = nullptr;
    GamePlayMgr* gameplay = nullptr;
    HomeMgr* home = nullptr;
    engine::Node* campainMap = nullptr;
    engine::Camera* camera = nullptr;
};
UIServices& Services();

// Each answers the installed manager, else the root's; a missing one is a programming error
// (std::logic_error naming it).
GameEvents& Events();
PopupMgr& Popups();
SceneMgr& Scenes();
GameDataMgr& Data();
AdsMgr& Ads();
AudioMgr& Audio();
UIMgr& Registry();
SpriteMgr& Sprites();
MaterialMgr& Materials();
PrefabsMgr& Prefabs();
// The store of the real-money packs.
IAPMgr& Store();
// The battle manager and the home anchors belong to the scene: null while there is none.
GamePlayMgr* Gameplay();
HomeMgr* Home();
// The campaign map's scene object, which the home screen's map tab switches on and off.
engine::Node* CampainMap();
engine::Camera* MainCamera();

// The root's timers: wall clock (not cancellable) and game time (cancellable through the handle).
void DelayRealTime(float seconds, std::function<void()> fn);
engine::RoutineHandle DelayGameTime(float seconds, std::function<void()> fn);

void PlaySound(SoundID id, bool ignoreDuplicate);

// The game's advert placements (one network, the general slot). A rewarded placement first asks
// whether a video is ready and, when none is, shows its own `notAvailable` message instead;
// `reward` runs once, on the main thread, when a video was watched to the end.
void ShowRewardedVideo(std::function<void()> reward, const std::string& notAvailable);
void ShowInterstitial();

}  // namespace TalvexFramework::ui
