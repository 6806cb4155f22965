#include "ui/shop/PopupClaimReward.h"

#include "engine/core/Log.h"

namespace Morrowfen {

// Placeholders until the reward reveal lands.
void PopupClaimReward::SetRewardUI(const DataPackShop& dataPack, std::shared_ptr<const engine::Sprite>) {
    engine::LogWarning("reward reveal: not built yet; pack " + dataPack.idPack + " not handed out");
}

void PopupClaimReward::ShowFixedReward(const std::vector<std::pair<RewardKey, int>>&) {
    engine::LogWarning("reward reveal: not built yet; fixed rewards not handed out");
}

}  // namespace Morrowfen
