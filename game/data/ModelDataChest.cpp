#include "data/ModelDataChest.h"

namespace TalvexFramework {

const std::array<std::string_view, 83>& ModelDataChest::MemberNames() {
#define MORROWFEN_CHEST_NAME_(name) #name,
    static const std::array<std::string_view, 83> names{MORROWFEN_CHEST_LISTS(MORROWFEN_CHEST_NAME_)};
#undef MORROWFEN_CHEST_NAME_
    return names;
}

std::optional<RewardList>* ModelDataChest::Find(std::string_view name) {
#define MORROWFEN_CHEST_FIND_(member) \
    if (name == #member) return &member;
    MORROWFEN_CHEST_LISTS(MORROWFEN_CHEST_FIND_)
#undef MORROWFEN_CHEST_FIND_
    return nullptr;
}

const std::optional<RewardList>* ModelDataChest::Find(std::string_view name) const {
    return const_cast<ModelDataChest*>(this)->Find(name);
}

}  // namespace TalvexFramework
