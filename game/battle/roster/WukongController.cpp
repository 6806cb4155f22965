/*
 * Spawns a staff at a named point of the model and hands it to its own controller, which makes it
 * fall. The point is looked up once in GetObjectComponents, and the character's own node stands in
 * when there is none.
 */
#include "battle/roster/WukongController.h"

#include <cmath>

#include "battle/BattleAccess.h"
#include "battle/WukongStaffController.h"
#include "battle/roster/ShooterControllers.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

void WukongController::GetObjectComponents() {
    BaseCharacter::GetObjectComponents();
    trPointSummonStaff = node()->FindTransformRecursive("pointSpawnRealStaff");
}

void WukongController::Attack() {
    if (TrySpecialEveryThird(*this, SkillType::GiantStaffFall)) return;
    BaseCharacter::Attack();
}

void WukongController::SummonStaff() {
    engine::Node* at = trPointSummonStaff ? trPointSummonStaff : node();
    engine::Node* staff = battle::Spawn(battle::Prefab(PrefabName::WukongStaff), at->position());
    if (!staff) return;
    const glm::vec3 w = at->lossyScale();
    // Absolute values drop the mirroring of a flipped character, and y and z trade places: (-2, 3,
    // 1) becomes (2, 1, 3).
    staff->SetLocalScale({std::abs(w.x), std::abs(w.z), std::abs(w.y)});
    if (auto* c = staff->GetComponent<WukongStaffController>()) c->StartFalling(this, isPlayerSide, 0.3f);
}

}  // namespace Morrowfen
