/*
 * Looks up reward lists by name through two parallel tables, one of member pointers and one of
 * name strings. Both expand from the same macro list, so index i means the same list in each.
 */
#include "data/ModelDataChest.h"

namespace TalvexFramework {
namespace {

using Member = std::optional<RewardList> ModelDataChest::*;

const std::array<Member, 83>& Members() {
#define MORROWFEN_CHEST_POINTER_(name) &ModelDataChest::name,
    static const std::array<Member, 83> members{MORROWFEN_CHEST_LISTS(MORROWFEN_CHEST_POINTER_)};
#undef MORROWFEN_CHEST_POINTER_
    return members;
}

}  // namespace

const std::array<std::string_view, 83>& ModelDataChest::MemberNames() {
#define MORROWFEN_CHEST_NAME_(name) #name,
    static const std::array<std::string_view, 83> names{MORROWFEN_CHEST_LISTS(MORROWFEN_CHEST_NAME_)};
#undef MORROWFEN_CHEST_NAME_
    return names;
}

std::optional<RewardList>* ModelDataChest::Find(std::string_view name, std::size_t* hint) {
    const auto& names = MemberNames();
    // Fast path for a reader going in document order: with the hint at 3, asking for
    // empty_pirate_chest matches in one comparison and moves the hint to 4. Any other name falls
    // through to the scan, which sets the hint just past its match.
    if (hint && *hint < names.size() && names[*hint] == name) return &(this->*Members()[(*hint)++]);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            if (hint) *hint = i + 1;
            return &(this->*Members()[i]);
        }
    return nullptr;
}

const std::optional<RewardList>* ModelDataChest::Find(std::string_view name) const {
    return const_cast<ModelDataChest*>(this)->Find(name);
}

}  // namespace TalvexFramework
