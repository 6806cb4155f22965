// Rolling a reward list (a chest) into rewards, paying them, and laying them out on reward cards;
// and which list a won campaign level pays. PopupVictory::SetRewardCards is built from these, and
// a reward that arrives while its popup is gone uses the roll and the payment on their own.
//
//   auto rewards = RollRewardList(list);     // the draws of the random source, in the list's order
//   ClaimRewards(rewards);                   // into the profile (currency writes raise their events)
//   FillRewardCards(rewards, container, cardPrefab, false, true);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "data/ModelDataChest.h"

namespace engine {
class Node;
}

namespace Morrowfen {

// One reward produced by a roll: a CurrencyType or a CharacterID, and its amount.
struct RolledReward {
    RewardKey kind;
    int amount = 0;
    bool operator==(const RolledReward&) const = default;
};

// Every card a list produces, in card order. A line is included when a uniform draw in [0, 1] is at
// most its IncludeChance; an included character line draws MinDistinct..MaxDistinct different
// characters of its rarity among those the campaign progress has unlocked (fewer when fewer
// qualify), MinAmount..MaxAmount cards each; a currency line always pays one MinAmount..MaxAmount.
// While the tutorial runs every character reward is two SugarBeet cards. The shared rarity lists
// are never reordered. A line naming no known reward kind produces nothing (logged).
std::vector<RolledReward> RollRewardList(const TalvexFramework::RewardList& rewards);

// Pays each reward into the profile.
void ClaimRewards(const std::vector<RolledReward>& rewards);

// Fills the first cards of `container` with the rewards in order (creating missing cards from
// `cardPrefab`, each placed first among the children, so that every reward has a card), shows them
// and hides the other cards. With `isActiveLastCard` the container's last child is reserved: it is
// neither filled, nor shown, nor hidden.
void FillRewardCards(const std::vector<RolledReward>& rewards, engine::Node* container, const engine::Node* cardPrefab,
                     bool isSetColorBackface, bool isActiveLastCard);

// The name of the reward list a won battle pays, from the level index won (from 0), the campaign
// progress after the win and the battle mode; none in the arena. A chest number past the shipped
// ones still gives its name: looking it up (FindRewardList) then finds nothing.
std::optional<std::string> VictoryRewardListName(int levelIndex, int levelCampain, BattleType mode);

// The named list of the chest data; a name with no list gives an empty list, logged.
TalvexFramework::RewardList FindRewardList(const std::string& name);

}  // namespace Morrowfen
