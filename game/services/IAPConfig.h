// The seven store packs: their store product ids, product types and the shop data rows their
// contents are read from.
#pragma once
#include <string_view>
#include <utility>

#include "core/ConfigTypes.h"
#include "core/Enums.h"
#include "services/StoreContract.h"

namespace TalvexFramework {

struct IAPConfig {
    static constexpr auto iapProducts = MakeConstMap<IAPPackName, std::pair<std::string_view, ProductType>>({
        {IAPPackName::PackGem1, {"com.morrowfen.packgem1", ProductType::Consumable}},
        {IAPPackName::PackGem2, {"com.morrowfen.packgem2", ProductType::Consumable}},
        {IAPPackName::PackGem3, {"com.morrowfen.packgem3", ProductType::Consumable}},
        {IAPPackName::PackGem4, {"com.morrowfen.packgem4", ProductType::Consumable}},
        {IAPPackName::SpecialPack1, {"com.morrowfen.specialpack1", ProductType::Consumable}},
        {IAPPackName::SpecialPack2, {"com.morrowfen.specialpack2", ProductType::Consumable}},
        {IAPPackName::SpecialPack3, {"com.morrowfen.specialpack3", ProductType::Consumable}},
    });

    // The row of the shop table each pack pays from.
    static constexpr auto shopRows = MakeConstMap<IAPPackName, std::string_view>({
        {IAPPackName::PackGem1, "packGem1"},
        {IAPPackName::PackGem2, "packGem2"},
        {IAPPackName::PackGem3, "packGem3"},
        {IAPPackName::PackGem4, "packGem4"},
        {IAPPackName::SpecialPack1, "packSpecial1"},
        {IAPPackName::SpecialPack2, "packSpecial2"},
        {IAPPackName::SpecialPack3, "packSpecial3"},
    });
};

}  // namespace TalvexFramework
