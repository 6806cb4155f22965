// The battle's art rasterised while the battle is entered, not when it is first drawn: the
// characters of both teams, every effect and projectile, the towers and the map.
#pragma once

class GamePlayMgr;

namespace engine {
class SpriteWarmupQueue;
}

namespace Morrowfen::battle {

// Returns the sprite renderers prepared (0 without a camera or a device).
int PrepareBattleSprites(const ::GamePlayMgr& gm);

// Queues what any battle may draw, at the battle camera's scale on a screen of `worldWidth` x
// `worldHeight`: every character (either team may field it), every effect and projectile, and the
// battlefield when it exists with every map (the next campaign level's first). The start-up's loading cover works through it, so that entering the
// first battle finds its art rasterised.
void QueueBattleWarmup(engine::SpriteWarmupQueue& queue, const ::GamePlayMgr* gm, float worldWidth, float worldHeight);

}  // namespace Morrowfen::battle
