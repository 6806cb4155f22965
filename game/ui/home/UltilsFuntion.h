// Reward cards and small display helpers shared by the screens.
//
// A reward card (template "UI/cardRewardUI") is the small card every reward of the game is revealed
// through: a root with a button and an image, the faces "frontFace" (revealed; holds "imgReward",
// "txt_reward" and the rarity badge "imgRarity" / "txt_rarity") and "backFace" (hidden; holds
// "img_center"). Exactly one face shows at a time.
//
//   UltilsFuntion::SetRewardCard(card, RewardKey::Of(CurrencyType::Gem), 20, false, true);  // grants 20 gems
//   UltilsFuntion::ShowCard(card, 0.2f);                       // pops in face down
//   UltilsFuntion::OpenCard(card, 0.4f);                       // flips face up
//
// The card animations run on real time: a reveal keeps its pace whatever the battle's speed is.
#pragma once
#include <functional>
#include <string_view>

#include "core/Enums.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

class UltilsFuntion {
public:
    // The card template's resource path.
    static constexpr const char* kCardRewardTemplate = "UI/cardRewardUI";

    // Scale 0, face down; after `delay` s grows to 1.2 (0.2 s, ease in sine) and settles at 1
    // (0.1 s, ease out sine). Stops any animation the card was still running.
    static void ShowCard(engine::Node* card, float delay);
    // Stops the card's running animations (a pop-in still going included), puts it at scale 1 face
    // down; after `delay` s squeezes it to (0, 1.2, 1) in 0.2 s (ease in sine), runs
    // `transitionCallback` if given, turns it face up, grows to 1.2 (0.2 s, ease out sine) and
    // settles at 1 (0.2 s, ease in-out sine).
    static void OpenCard(engine::Node* card, float delay, std::function<void()> transitionCallback = {});

    // Fills a card with a reward: a CurrencyType ("+{0}", its currency picture) or a CharacterID
    // ("x{0}", the character's portrait and rarity badge). With `isClaimReward` the reward goes
    // into the profile (currency writes raise their change events; cards of a never-owned character
    // make it owned at level 0). The front face takes the reward's colour; with
    // `isSetColorBackFace` the card's root and the back's centre take it too, else they are white.
    // A card missing one of its elements throws UIBindError naming it.
    static void SetRewardCard(engine::Node* card, RewardKey kind, int totalValue, bool isSetColorBackFace,
                              bool isClaimReward);

    // Pays a reward into the profile: gold, gems or experience (each write raises its change
    // event), or cards of a character (a never-owned one becomes owned at level 0). Kinds that are
    // neither pay nothing.
    static void ClaimReward(RewardKey kind, int totalValue);

    // Gold 255,235,4; gems 0,221,255; experience 0,255,0; a character the colour of its rarity;
    // anything else white. Opaque.
    static engine::Color GetColorReward(RewardKey kind);
    // The colour of a card's back centre: the same as GetColorReward for every kind.
    static engine::Color GetColorInsideReward(RewardKey kind);

    // NOTE the name reads backwards: this is TRUE when the touch is NOT over a screen element,
    // i.e. when a tap is meant for the world under the screens (the campaign map relies on that).
    // True when exactly one touch is down and it is over no screen element; false otherwise. The
    // desktop's mouse is a touch like the others, so it follows the same rule.
    static bool isClickOverUI();

    // The path rule of the data tables: "" gives none; "sheet,name" is the sprite `name` of the
    // sheet at `sheet` (LoadSubSprite); anything else the sprite at that path. Paths are resource
    // paths (no extension), looked up under the resource roots only; a missing or broken file is
    // logged and gives none.
    static engine::SpriteRef LoadSpriteFromPath(std::string_view path);
    // The first sprite named `spriteName` among all sprites of the sheet at `imagePath`, or none.
    static engine::SpriteRef LoadSubSprite(std::string_view imagePath, std::string_view spriteName);
};

}  // namespace TalvexFramework
