// The battle's art rasterised while the battle is entered, not when it is first drawn: the
// characters of both teams, every effect and projectile, the towers and the map.
#pragma once

class GamePlayMgr;

namespace Morrowfen::battle {

// Returns the sprite renderers prepared (0 without a camera or a device).
int PrepareBattleSprites(const ::GamePlayMgr& gm);

}  // namespace Morrowfen::battle
