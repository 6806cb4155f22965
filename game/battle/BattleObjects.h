// The battle objects on the lane (characters and towers) by node: a hit's collider node or the
// object's own node leads straight to the object's interfaces, with no search through components.
// Objects register themselves when they wake and leave when they are destroyed.
#pragma once

namespace engine {
class Node;
}

namespace Morrowfen {

class IDamage;
class ITeam;
class IConditionEffect;
class ICharacter;
class IGeneralObject;

namespace battle {

struct BattleObject {
    engine::Node* root = nullptr;
    IDamage* damage = nullptr;
    ITeam* team = nullptr;
    IConditionEffect* condition = nullptr;
    ICharacter* character = nullptr;
    IGeneralObject* general = nullptr;
};

// Registers `object` under its root and under every node below it that carries a collider.
void RegisterBattleObject(const BattleObject& object);
void UnregisterBattleObject(engine::Node* root);
const BattleObject* LookupBattleObject(const engine::Node* node);

}  // namespace battle
}  // namespace Morrowfen
