// The battle's art rasterised while the battle is entered, not when it is first drawn: the
// characters of both teams, every effect and projectile, the towers and the map, and the HUD.
#pragma once
#include <vector>

#include "core/Enums.h"
#include "engine/ui/ScreenWarmup.h"

class GamePlayMgr;

namespace engine {
class Canvas;
class Node;
class SpriteWarmupQueue;
}  // namespace engine

namespace TalvexFramework {
class DataCharacterMgr;
}

namespace Morrowfen::battle {

// Returns the sprite renderers prepared (0 without a camera or a device).
int PrepareBattleSprites(const ::GamePlayMgr& gm);

// Queues what any battle may draw, at the battle camera's scale on a screen of `worldWidth` x
// `worldHeight`: every character (either team may field it), every effect and projectile, and the
// battlefield when it exists with every map (the next campaign level's first). The start-up's loading cover works through it, so that entering the
// first battle finds its art rasterised.
void QueueBattleWarmup(engine::SpriteWarmupQueue& queue, const ::GamePlayMgr* gm, float worldWidth, float worldHeight);

// The portraits of `ids` and every rarity badge, as the card boxes of the HUD and of the team
// screen ("img_character", "img_rarity") show them. Only the teams known now: every portrait at
// every box's size would take a large part of the screens' atlas page for cards never shown.
std::vector<engine::ImageSprites> CardFaces(const TalvexFramework::DataCharacterMgr& characters, const std::vector<CharacterID>& ids);

// Queues the battle HUD (`hudTemplate`, shown in the screen layer `layer`) as it will first show:
// its own images and texts, the portraits of `team` with every rarity badge in its card boxes, and
// the speed button's other look.
void QueueBattleHudWarmup(engine::SpriteWarmupQueue& queue, const engine::Node& hudTemplate, const engine::Canvas& layer,
                          const TalvexFramework::DataCharacterMgr& characters, const std::vector<CharacterID>& team);

}  // namespace Morrowfen::battle
