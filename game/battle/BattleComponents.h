// Registers the battle's component types with the prefab loader, so the battle templates can name
// them ("Caveman1Controller", "BaseTower", "TornadoController", ...). Safe to call more than once.
#pragma once

namespace Morrowfen::battle {

void RegisterBattleComponents();

}  // namespace Morrowfen::battle
