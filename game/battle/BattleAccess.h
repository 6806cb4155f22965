// What the battle needs of the rest of the game, in one place: the root's hub and timers, the
// character and skill data, templates, the object pool, sounds, popups and analytics. Keeps the
// battle code short and free of the managers' plumbing.
#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "core/Enums.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
}
namespace TalvexFramework {
class GameEvents;
class GameDataMgr;
class PrefabsMgr;
struct ModelDataCharacter;
struct BaseDataCharacter;
}  // namespace TalvexFramework
class GamePlayMgr;

namespace Morrowfen::battle {

// Where the battle finds the managers. Each member left empty falls back to the root
// (GameMgr::instance); tests and the simulator install their own to run a battle without screens.
struct BattleServices {
    TalvexFramework::GameEvents* events = nullptr;
    TalvexFramework::GameDataMgr* data = nullptr;
    TalvexFramework::PrefabsMgr* prefabs = nullptr;
    GamePlayMgr* gameplay = nullptr;
    // Receives the player's energy refills (the headless player driver) when no battle HUD is up.
    std::function<void(int)> fillPlayerEnergy;
    // Analytics events ("WinCampain", "Level", 3) when the root's services are not there.
    std::function<void(std::string_view, std::string_view, int)> analytics;
};
void SetServices(const BattleServices& services);
BattleServices& Services();
// Forgets the cached skill parameters and character records (after new data was loaded).
void ClearDataCache();

TalvexFramework::GameEvents* Events();
GamePlayMgr* Gameplay();

// Character data; the record is cached for the run (the data never changes once loaded).
const TalvexFramework::ModelDataCharacter& CharacterData(CharacterID id);
TalvexFramework::BaseDataCharacter BaseData(CharacterID id, int level);
float HealthUser(int playerLevel);

// A skill parameter (index 1..5) as a number; a missing or unreadable cell gives `fallback`.
float SkillPara(SkillType skill, int index, float fallback = 0.f);

// Templates by key, loaded on first use; null when there is none.
const engine::Node* Prefab(PrefabName name);
const engine::Node* Prefab(CharacterID id);
const engine::Node* PrefabByPath(std::string_view path);

engine::Node* Spawn(const engine::Node* tpl, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
void Despawn(engine::Node* node);

// The root's timing services: game time (cancellable) and wall clock (not cancellable).
engine::RoutineHandle DelayGameTime(float seconds, std::function<void()> fn);
void DelayRealTime(float seconds, std::function<void()> fn);

void PlaySound(SoundID id, bool ignoreDuplicate);
void ShowPopup(UIName name, CanvasType canvas);
void LogAnalytics(std::string_view eventName, std::string_view param, int value);

// The player's energy meter: the battle HUD when it is up, else the headless player driver.
void FillPlayerEnergy(int targetEnergy);

}  // namespace Morrowfen::battle
