/*
 * Gets battle sprites ready ahead of their first showing, in two ways. PrepareBattleSprites works
 * at once for a battle that is set up, using the main camera and only the characters of the two
 * teams. The queue functions instead hand work to a warmup queue: one takes every character,
 * effect template and map at a pixel density computed from the world size, the other the HUD with
 * the images its cards will show. Templates that cannot be found are passed over.
 */
#include "battle/BattleSprites.h"

#include <cctype>
#include <exception>
#include <string>

#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/EnumTraits.h"
#include "data/DataCharacterMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteWarmup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenWarmup.h"
#include "core/SceneMgr.h"
#include "persistence/PrefsMgr.h"

namespace Morrowfen::battle {

namespace {
// Summoned characters stand at this scale (GamePlayMgr::SpawnCharacter).
constexpr float kCharacterScale = 1.2f;

// A sprite the HUD may show, or none when its file is missing or broken (the HUD logs that itself
// when it shows it).
engine::SpriteRef TryLoad(const std::string& path, const std::string& subSprite = {}) {
    try {
        return subSprite.empty() ? engine::Sprites::LoadNamed(path) : engine::Sprites::LoadSubSprite(path, subSprite);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// Returns the sum of what the PrepareSprites calls report, or 0 without a main camera, since the
// sprites are prepared for that camera. Empty team slots are skipped.
int PrepareBattleSprites(const ::GamePlayMgr& gm) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return 0;
    int prepared = 0;
    auto character = [&](CharacterID id) {
        if (id == CharacterID::None) return;
        if (const engine::Node* tpl = Prefab(id)) prepared += engine::PrepareSprites(*tpl, *cam, kCharacterScale);
    };
    for (CharacterID id : TalvexFramework::PrefsMgr::GetCurrentTeam()) character(id);
    for (const auto& slot : gm.teamOpponent.slots) character(slot.charID);
    for (const auto& e : EnumEntries<PrefabName>())
        if (const engine::Node* tpl = Prefab(e.value)) prepared += engine::PrepareSprites(*tpl, *cam);
    // The battlefield as it stands: towers, commanders and the chosen map.
    prepared += engine::PrepareSprites(*gm.node(), *cam);
    return prepared;
}

// Needs no camera, so it can run before a battle exists; `gm` may be null, and then only the
// templates are queued. A world size or density that is not positive queues nothing.
void QueueBattleWarmup(engine::SpriteWarmupQueue& queue, const ::GamePlayMgr* gm, float worldWidth, float worldHeight) {
    if (worldWidth <= 0.f || worldHeight <= 0.f) return;
    const float ppu = engine::PixelsPerUnit(TalvexFramework::SceneMgr::GameplayOrthographicSize(worldWidth, worldHeight));
    if (ppu <= 0.f) return;
    for (const auto& e : EnumEntries<CharacterID>())
        if (e.value != CharacterID::None)
            if (const engine::Node* tpl = Prefab(e.value)) queue.Add(*tpl, ppu, kCharacterScale);
    for (const auto& e : EnumEntries<PrefabName>())
        if (const engine::Node* tpl = Prefab(e.value)) queue.Add(*tpl, ppu);
    if (!gm) return;
    // Every map, the one of the next campaign level first: any level may be replayed, and a map
    // once rasterised stays for the run anyway.
    queue.Add(*gm->node(), ppu, 0.f, gm->trContainBgMap);
    // Two passes over the maps put the matching theme in front: with themes A, B, C and B next,
    // the order is B, A, C. Themes without a map are skipped in both.
    const MapTheme next = ::GamePlayMgr::ThemeForLevel(TalvexFramework::PrefsMgr::LevelCampain());
    for (const auto& [theme, map] : gm->dictMaps)
        if (theme == next && map) queue.Add(*map, ppu);
    for (const auto& [theme, map] : gm->dictMaps)
        if (theme != next && map) queue.Add(*map, ppu);
}

std::vector<engine::ImageSprites> CardFaces(const TalvexFramework::DataCharacterMgr& characters, const std::vector<CharacterID>& ids) {
    // The positions are fixed: portraits go into entry 0 and rarity badges into entry 1 below.
    // Either list may stay empty when its files fail to load.
    std::vector<engine::ImageSprites> faces{{"img_character", {}}, {"img_rarity", {}}};
    for (CharacterID id : ids)
        if (const auto* c = id == CharacterID::None ? nullptr : characters.FindCharacter(id); c && !c->spriteIcon.empty())
            if (engine::SpriteRef portrait = TryLoad(c->spriteIcon.path, c->spriteIcon.subSprite)) faces[0].sprites.push_back(portrait);
    for (const auto& e : EnumEntries<CharacterRarity>()) {
        std::string name(EnumName(e.value));
        // Badge files are named in lower case, so an entry spelt Abc looks for UI/rarity_abc. The
        // cast to unsigned char is needed because tolower is undefined for negative values.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (engine::SpriteRef badge = TryLoad("UI/rarity_" + name)) faces[1].sprites.push_back(badge);
    }
    return faces;
}

void QueueBattleHudWarmup(engine::SpriteWarmupQueue& queue, const engine::Node& hudTemplate, const engine::Canvas& layer,
                          const TalvexFramework::DataCharacterMgr& characters, const std::vector<CharacterID>& team) {
    // Only the given team's portraits are loaded, but the badges of every rarity.
    std::vector<engine::ImageSprites> shown = CardFaces(characters, team);
    shown.push_back({"bt_speed", {TryLoad("UI/hud/speed_x2")}});
    engine::QueueScreenWarmup(queue, hudTemplate, layer, {}, shown);
}

}  // namespace Morrowfen::battle
