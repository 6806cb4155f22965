// The battle manager of the battlefield: sets a battle up (background, towers, the opponent's
// cards), plays the opponent's side of the card game (energy, cooldowns, an automatic card player),
// summons every character into the lane, keeps the living characters of both sides and answers the
// target queries of characters, skills and projectiles.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Enums.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "persistence/DataTeamSave.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

class GamePlayMgr : public engine::Component {
public:
    ENGINE_COMPONENT(GamePlayMgr)

    // One opponent card.
    struct ModelCardStatus {
        bool isCooldowing = false;
        engine::Tween tweenCoolDown;
        bool isActived = true;
        int level = 0;
        float remainCooldown = 0.f;
        ModelCardStatus() = default;
        explicit ModelCardStatus(int _level) : level(_level) {}
        bool IsPlayable() const { return isActived && !isCooldowing; }
    };

    engine::Node* trContainBgMap = nullptr;
    engine::Node* trTowerPlayer = nullptr;
    engine::Node* trTowerEnemy = nullptr;
    TalvexFramework::DataTeamSave teamOpponent;
    int currentEnergy = 0;
    float currentFillProgress = 0.f;
    float fillEnergySpeed = 1.f;
    engine::Animator* commanderPlayer = nullptr;
    engine::Animator* commanderOpponent = nullptr;
    std::vector<std::pair<CharacterID, ModelCardStatus>> dictCardStatus;  // insertion order
    std::string KeyAnim_Idle = "Idle";
    std::string KeyAnim_Summon = "Summon";
    std::vector<engine::Node*> enemiesAlive;
    std::vector<engine::Node*> alliesAlive;
    std::vector<std::pair<MapTheme, engine::Node*>> dictMaps;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& m) override;

    void EnterGame(bool isRandomMap);
    void ExitGame();
    // Returns the character's object (null when the character has no template).
    engine::Node* SpawnCharacter(CharacterID id, int level, bool isPlayerTeam, glm::vec3 posSpawm,
                                 float percentHealth, bool isSkipAnimCaption);
    glm::vec3 GetRandomPosSpawn(bool isTeamPlayer);
    void OnClickCard(CharacterID id, int level);
    void ActiveCard(CharacterID id);
    void DeactiveCard(CharacterID id);
    int TotalEnergy() const { return currentEnergy; }
    void SetTotalEnergy(int v);
    engine::Routine ieAutoFillEnergy();
    engine::Routine ieSpawnEnemy(float timeDelaySpawnNext);
    CharacterID FindNextCardSpawn();
    static int CompareCharCooldown(const ModelCardStatus& char1, const ModelCardStatus& char2);
    void OnEndGame(bool isVictory);
    void OnCharacterDead(engine::Node* goChar);

    engine::Node* GetRandomCharAlive(bool isPlayerSide);
    engine::Node* GetLowestHpChar(bool isPlayerSide);
    glm::vec3 GetRandomCharTeam(glm::vec3 posCheck, bool isPlayerSide, bool isFront);
    std::optional<std::pair<CharacterID, int>> GetRandomCharacter(bool isPlayerTeam, CharacterID excludeID);

    // --- helpers ---
    ModelCardStatus* Card(CharacterID id);
    // Stops the opponent's card player alone (its energy keeps refilling).
    void StopCardPlayer() { spawnRoutine_.Stop(); }
    // The theme of a campaign level's background.
    static MapTheme ThemeForLevel(int levelCampain);
    // Seconds between the opponent's card tries at a campaign level.
    static float SpawnDelayForLevel(int levelCampain);
    // The x range the lane is clamped to (between the two towers), lowest first.
    std::pair<float, float> LaneBounds() const;
    float TowerX(bool isPlayerSide) const;
    // The living characters of a side as the battle manager keeps them.
    const std::vector<engine::Node*>& SideList(bool isPlayerSide) const {
        return isPlayerSide ? alliesAlive : enemiesAlive;
    }

private:
    void FindSceneParts();
    engine::RoutineHandle fillRoutine_, spawnRoutine_;
    bool subscribed_ = false;
};
