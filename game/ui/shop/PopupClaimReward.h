// The reward reveal: hands out a shop pack or a fixed list of rewards and shows it, a single amount
// for gold and gem packs, face-down cards for chests and offers.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core/EnumTraits.h"
#include "data/DataRecords.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Sprite;
}

namespace Morrowfen {

using TalvexFramework::DataPackShop;

class PopupClaimReward : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupClaimReward)

    // Hands out a shop pack (the caller shows the popup first).
    void SetRewardUI(const DataPackShop& dataPack, std::shared_ptr<const engine::Sprite> spriteReward);
    // Hands out a fixed list of (reward, amount) pairs, each granted at once.
    void ShowFixedReward(const std::vector<std::pair<RewardKey, int>>& rewards);
};

}  // namespace Morrowfen
