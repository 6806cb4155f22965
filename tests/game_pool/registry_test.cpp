// The template registry's keyed table: every pooled object and every character, under tagged keys
// so equal numbers of different enumerations never collide; unknown keys are reported by name.
#include <gtest/gtest.h>

#include <string>

#include "core/PrefabConfig.h"
#include "ui/framework/PrefabsMgr.h"

using namespace TalvexFramework;

namespace {

TEST(PrefabsMgrTest, TableHoldsEveryPooledObjectAndTheGivenCharacters) {
    PrefabsMgr mgr(nullptr, {{CharacterID::HypnosisMushroom, "Characters/HypnosisMushroom"},
                             {CharacterID::SunGod, "Characters/SunGod"}});
    EXPECT_EQ(mgr.dictPrefabs.size(), EnumCount<PrefabName>() + 2);
    for (const auto& e : EnumEntries<PrefabName>()) {
        const auto& info = mgr.dictPrefabs.at(EnumKey::Of(e.value));
        EXPECT_EQ(info.resoucePath, PrefabConfig::PrefabPath[e.value]) << e.name;
        EXPECT_EQ(info._prefab, nullptr) << "nothing is loaded before it is asked for";
    }
    // PrefabName 3 and CharacterID 3 are two entries.
    static_assert(static_cast<int>(PrefabName::ProjectileMushroom) == static_cast<int>(CharacterID::HypnosisMushroom));
    EXPECT_EQ(mgr.dictPrefabs.at(EnumKey::Of(PrefabName::ProjectileMushroom)).resoucePath, "Projectile/bulletMushroom");
    EXPECT_EQ(mgr.dictPrefabs.at(EnumKey::Of(CharacterID::HypnosisMushroom)).resoucePath,
              "Characters/HypnosisMushroom");
}

TEST(PrefabsMgrTest, AnUnregisteredKeyIsAnErrorNamingTheKey) {
    PrefabsMgr mgr(nullptr, {});
    try {
        mgr.GetPrefab(CharacterID::Wukong);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("CharacterID.Wukong"), std::string::npos) << e.what();
    }
    EXPECT_THROW(mgr.GetPrefab(EnumKey::Of(CurrencyType::Gold)), std::out_of_range);
}

}  // namespace
