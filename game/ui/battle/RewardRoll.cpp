/*
 * Turns a reward list into concrete rewards in separate stages. RollRewardList only draws, from
 * the shared default random source, and changes neither the profile nor a card. Its result can
 * then go to ClaimRewards and FillRewardCards, in either order, so that payment and display rest
 * on the same draws. VictoryRewardListName chooses the list for a won battle and FindRewardList
 * looks it up.
 */
#include "ui/battle/RewardRoll.h"

#include <algorithm>
#include <utility>

#include "core/GameConfig.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"
#include "pool/SimplePool.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// The characters of a rarity the player could be given now, in a random order. The shuffle works
// on a copy: the shared rarity lists keep their table order, so later team generation and seeded
// runs do not depend on earlier rolls.
std::vector<CharacterID> EligibleShuffled(CharacterRarity rarity, engine::Random& rng) {
    std::vector<CharacterID> pool = DataCharacterMgr::dictRarityCharacter[rarity];
    // A Fisher-Yates shuffle from the end. Range leaves out its upper bound, so j + 1 lets an
    // element also stay where it is.
    for (int j = static_cast<int>(pool.size()) - 1; j > 0; --j) std::swap(pool[j], pool[rng.Range(0, j + 1)]);
    const int progress = PrefsMgr::LevelCampain();
    const DataCharacterMgr& characters = *ui::Data().dataCharacterMgr;
    // Filtering after the shuffle keeps the number of draws tied to the size of the rarity list,
    // not to the player's progress. A character whose unlockRequire equals the progress stays in:
    // at progress 12, 12 qualifies and 13 does not.
    std::erase_if(pool, [&](CharacterID id) {
        const ModelDataCharacter* c = characters.FindCharacter(id);
        return !c || c->unlockRequire > progress;
    });
    return pool;
}

// A uniform integer in [min, max], both ends included.
int Between(engine::Random& rng, int min, int max) { return rng.Range(min, max + 1); }

}  // namespace

std::vector<RolledReward> RollRewardList(const RewardList& rewards) {
    engine::Random& rng = engine::Random::Default();
    // First every include draw and distinct count, in order; then the characters and amounts.
    std::vector<int> counts(rewards.size(), 0);
    // Currency lines draw here too, although their count is not used later. Skipping them would
    // shift every following draw and change the results of a seeded run.
    for (size_t k = 0; k < rewards.size(); ++k)
        if (rng.Value() <= rewards[k].IncludeChance) counts[k] = Between(rng, rewards[k].MinDistinct, rewards[k].MaxDistinct);

    const bool inTutorial = StaticVariable::currentTutStep != TutorialStep::None;
    std::vector<RolledReward> out;
    for (size_t k = 0; k < rewards.size(); ++k) {
        const DataReward& line = rewards[k];
        const RewardKey* kind = GameConfig::dictIdRewardType.find(line.ItemList);
        if (!kind) {
            engine::LogError("rewards: a line names no reward kind: \"" + line.ItemList + "\"");
            continue;
        }
        if (kind->Is<CurrencyType>()) {
            out.push_back({*kind, Between(rng, line.MinAmount, line.MaxAmount)});
            continue;
        }
        if (counts[k] < 1) continue;
        const std::vector<CharacterID> pool = EligibleShuffled(*kind->As<CharacterRarity>(), rng);
        // The front of the shuffled pool gives different entries without any retry. A count of 3
        // with two eligible characters yields two rewards, and an empty pool yields none.
        const size_t take = std::min(pool.size(), static_cast<size_t>(counts[k]));
        for (size_t c = 0; c < take; ++c) {
            // Drawn even in the tutorial, where it is dropped, so that the tutorial does not
            // change the sequence of draws.
            const int amount = Between(rng, line.MinAmount, line.MaxAmount);
            if (inTutorial) out.push_back({RewardKey::Of(CharacterID::SugarBeet), 2});
            else out.push_back({RewardKey::Of(pool[c]), amount});
        }
    }
    return out;
}

void ClaimRewards(const std::vector<RolledReward>& rewards) {
    for (const RolledReward& r : rewards) UltilsFuntion::ClaimReward(r.kind, r.amount);
}

void FillRewardCards(const std::vector<RolledReward>& rewards, engine::Node* container, const engine::Node* cardPrefab,
                     bool isSetColorBackface, bool isActiveLastCard) {
    const size_t n = container->childCount();
    // Kept as a pointer because its index moves when new cards are put in front of it.
    engine::Node* reserved = isActiveLastCard && n > 0 ? container->GetChild(n - 1) : nullptr;
    // Four children with one reserved leave three cards, so five rewards spawn two more.
    const size_t available = n - (reserved ? 1 : 0);
    // Every reward gets a card: currency lines take one too, so the container grows by the whole
    // count produced.
    for (size_t i = available; i < rewards.size(); ++i) {
        engine::Node* card = SimplePool::Spawn(cardPrefab);
        card->SetParent(container, false);
        card->SetLocalScale(glm::vec3(1.f));
        // Going in at the front keeps the reserved card last, which PopupVictory::OpenCards relies
        // on.
        card->SetAsFirstSibling();
    }
    size_t i = 0;
    for (size_t c = 0; c < container->childCount(); ++c) {
        engine::Node* card = container->GetChild(c);
        if (card == reserved) continue;
        if (i < rewards.size()) {
            UltilsFuntion::SetRewardCard(card, rewards[i].kind, rewards[i].amount, isSetColorBackface, false);
            card->SetActive(true);
        } else {
            card->SetActive(false);
        }
        ++i;
    }
}

// The tests run from the widest step to the narrowest, because a multiple of 20 is also one of 10
// and 5. Level 40 gives "silver_chest_new2", level 10 "wooden_chest_new1", level 30
// "wooden_chest_new2" and level 15 "winLevelGem".
std::optional<std::string> VictoryRewardListName(int levelIndex, int levelCampain, BattleType mode) {
    if (mode == BattleType::Arena) return std::nullopt;
    // At progress 21, level 20 is the newest win and goes on to the tests below, while level 19
    // counts as a replay. Level 0 is caught here too; otherwise 0 % 20 would name a silver chest
    // 0.
    if (levelIndex <= 0 || levelIndex < levelCampain - 1) return "replayLevelCampain";
    if (levelIndex % 20 == 0) return "silver_chest_new" + std::to_string(levelIndex / 20);
    if (levelIndex % 10 == 0) return "wooden_chest_new" + std::to_string(levelIndex / 20 + 1);
    if (levelIndex % 5 == 0) return "winLevelGem";
    return "replayLevelCampain";
}

RewardList FindRewardList(const std::string& name) {
    const std::optional<RewardList>* list = ui::Data().dataChest.Find(name);
    // A missing entry and an entry without a value are treated alike. The caller gets its own copy
    // of the list.
    if (list && *list) return **list;
    engine::LogError("rewards: there is no reward list \"" + name + "\"; nothing is paid");
    return {};
}

}  // namespace Morrowfen
