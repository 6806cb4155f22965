// The registries: the template table under tagged keys (equal numbers of different enumerations never
// collide, unknown keys are reported by name), loading on first request through the resources and
// the renderer with the fixture folder as the only content, and the caching rules.
#include <gtest/gtest.h>

#include <string>

#include "core/PrefabConfig.h"
#include "engine/harness/Harness.h"
#include "engine/render/AssetError.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "pool/AutoDeSpawn.h"
#include "pool/AutoDisable.h"
#include "pool/FrameworkComponents.h"
#include "assets/MaterialMgr.h"
#include "assets/PrefabsMgr.h"
#include "pool/SimplePool.h"
#include "assets/SpriteMgr.h"

using namespace TalvexFramework;

namespace {

TEST(PrefabsMgrTest, TableHoldsEveryPooledObjectAndTheGivenCharacters) {
    PrefabsMgr mgr(nullptr, {{CharacterID::HypnosisMushroom, "Characters/HypnosisMushroom"},
                             {CharacterID::SunGod, "Characters/SunGod"}});
    // The constructor enters every PrefabName on its own, while characters come from the list
    // passed in. With two characters given, the table has exactly two entries more.
    EXPECT_EQ(mgr.dictPrefabs.size(), EnumCount<PrefabName>() + 2);
    for (const auto& e : EnumEntries<PrefabName>()) {
        const auto& info = mgr.dictPrefabs.at(EnumKey::Of(e.value));
        EXPECT_EQ(info.resoucePath, PrefabConfig::PrefabPath[e.value]) << e.name;
        EXPECT_EQ(info._prefab, nullptr) << "nothing is loaded before it is asked for";
    }
    // PrefabName 3 and CharacterID 3 are two entries.
    static_assert(static_cast<int>(PrefabName::ProjectileMushroom) == static_cast<int>(CharacterID::HypnosisMushroom));
    // The assertion above proves while compiling that both members have the same number. Only the
    // type tag in the key keeps these two lookups apart.
    EXPECT_EQ(mgr.dictPrefabs.at(EnumKey::Of(PrefabName::ProjectileMushroom)).resoucePath, "Projectile/bulletMushroom");
    EXPECT_EQ(mgr.dictPrefabs.at(EnumKey::Of(CharacterID::HypnosisMushroom)).resoucePath,
              "Characters/HypnosisMushroom");
}

TEST(PrefabsMgrTest, AnUnregisteredKeyIsAnErrorNamingTheKey) {
    PrefabsMgr mgr(nullptr, {});
    // The text of the exception matters here, so it is caught by hand. FAIL() is reached only if
    // the request returns normally.
    try {
        mgr.GetPrefab(CharacterID::Wukong);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("CharacterID.Wukong"), std::string::npos) << e.what();
    }
    // The same error covers an enumeration that the table does not hold at all.
    EXPECT_THROW(mgr.GetPrefab(EnumKey::Of(CurrencyType::Gold)), std::out_of_range);
}

}  // namespace

// Loading, with the fixture folder as the only content.
namespace {

// Points both content lookups at the fixture folder and builds fresh registries for each test. The
// registries are constructed before SetUp runs, which works for the templates because they are not
// read until asked for.
class RegistryLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the first template is loaded, since the fixture templates contain
        // AutoDeSpawn and AutoDisable components that must be created from their files.
        RegisterFrameworkComponents();
        engine::Resources::SetRoots({TEST_FIXTURES_DIR});
        engine::AssetRoots::Set({TEST_FIXTURES_DIR});
    }
    void TearDown() override {
        // Roots and caches are reached through static calls and so outlive the fixture. Without
        // this reset, a later test could see the fixture folder or be given a sprite or material
        // loaded here.
        engine::Resources::ResetRoots();
        engine::AssetRoots::Reset();
        engine::Sprites::ClearCache();
        engine::Materials::ClearCache();
    }
    // A frame lasts 0.05 s, so 10 frames make half a second.
    engine::Harness h{5, 0.05};
    PrefabsMgr prefabs{nullptr, {}};
    SpriteMgr sprites{nullptr};
    MaterialMgr materials{nullptr};
};

TEST_F(RegistryLoadTest, TemplateIsLoadedOnFirstRequestWithItsTuningAndKept) {
    const engine::Node* tpl = prefabs.GetPrefab(PrefabName::SummonEffect);
    ASSERT_NE(tpl, nullptr);
    // The first request stores the loaded template in its table entry, and the second returns the
    // same pointer. Pools are looked up by template pointer, so a reload would split the instances
    // over two pools.
    EXPECT_EQ(prefabs.dictPrefabs.at(EnumKey::Of(PrefabName::SummonEffect))._prefab, tpl);
    EXPECT_EQ(prefabs.GetPrefab(PrefabName::SummonEffect), tpl);
    auto* despawn = tpl->GetComponent<AutoDeSpawn>();
    ASSERT_NE(despawn, nullptr);
    // The root waits 0.5 s in real time and its child "flash" 0.25 s in game time. As the values
    // differ, settings read into the wrong component would show.
    EXPECT_FLOAT_EQ(despawn->timeDelay, 0.5f);
    EXPECT_TRUE(despawn->ignoreTimescale);
    EXPECT_FLOAT_EQ(despawn->probalityNoDespawn, -1.f);
    auto* disable = tpl->Find("flash")->GetComponent<AutoDisable>();
    ASSERT_NE(disable, nullptr);
    EXPECT_FLOAT_EQ(disable->timeDelay, 0.25f);
    EXPECT_FALSE(disable->ignoreTimescale);
}

TEST_F(RegistryLoadTest, LoadedTemplatesReturnThemselvesToThePool) {
    engine::Node* summon = SimplePool::Spawn(prefabs.GetPrefab(PrefabName::SummonEffect));
    engine::Node* slash = SimplePool::Spawn(prefabs.GetPrefab(PrefabName::ProjectileAirSlash));
    EXPECT_EQ(summon->name(), "SummonEffect (1)");
    // Set after both spawns, so the waits have begun and only their clocks differ.
    engine::Time::SetTimeScale(0.f);  // the summon flash waits in real time
    // 10 frames of 0.05 s reach the summon effect's delay of 0.5 s exactly, while game time stands
    // still.
    h.Step(10);
    EXPECT_FALSE(summon->activeSelf());
    EXPECT_TRUE(slash->activeSelf());
    engine::Time::SetTimeScale(1.f);
    // Two more seconds, this time with game time running, to show that the slash stays out for a
    // reason other than the pause.
    h.Step(40);
    EXPECT_TRUE(slash->activeSelf());  // a positive probalityNoDespawn keeps it out
}

TEST_F(RegistryLoadTest, BrokenOrMissingTemplateNamesItsFileAndIsTriedAgainLater) {
    try {
        prefabs.GetPrefab(PrefabName::ProjectileStone);
        FAIL() << "expected an error";
    } catch (const engine::PrefabError& e) {
        // The error has to lead to the faulty spot: file() names the template file and the message
        // names the field that could not be used.
        EXPECT_NE(e.file().find("projectileStone"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("timeDelay"), std::string::npos) << e.what();
    }
    // The entry stays registered but empty after a failure. Since an empty entry is what triggers
    // loading, the next request reads the file again.
    EXPECT_EQ(prefabs.dictPrefabs.at(EnumKey::Of(PrefabName::ProjectileStone))._prefab, nullptr);
    EXPECT_THROW(prefabs.GetPrefab(PrefabName::FireBall), engine::PrefabError);
}

TEST_F(RegistryLoadTest, SpritesComeSingleOrFromASheetByName) {
    auto gold = sprites.GetSprite(CurrencyType::Gold);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->size(), glm::vec2(16.f, 16.f));
    // The same shared sprite comes back, so the file is not turned into a second object.
    EXPECT_EQ(sprites.GetSprite(CurrencyType::Gold), gold);
    auto pack = sprites.GetSprite(SpriteName::PackGold1);
    ASSERT_NE(pack, nullptr);
    // This key leads to one named part of a sheet. The name and the 16 by 16 rectangle at the
    // origin show that the part was picked and not the whole image.
    EXPECT_EQ(pack->name(), "gold_pack_1");
    EXPECT_EQ(pack->rect(), glm::vec4(0.f, 0.f, 16.f, 16.f));
}

TEST_F(RegistryLoadTest, ASheetWithoutTheNameGivesAnEmptySpriteThatIsCached) {
    // A readable sheet that lacks the name is no error, unlike a missing file. Callers must be
    // ready for a null sprite.
    EXPECT_EQ(sprites.GetSprite(SpriteName::PackGold2), nullptr);
    auto it = sprites.dictSprites.find(EnumKey::Of(SpriteName::PackGold2));
    // Looks into the table directly, because GetSprite gives null either way: the entry must exist
    // and hold null, which tells a remembered miss from one that was not stored.
    ASSERT_NE(it, sprites.dictSprites.end());
    EXPECT_EQ(it->second, nullptr);
}

TEST_F(RegistryLoadTest, MissingSpriteFileAndUnknownKeyAreErrors) {
    // Two different failures: Gem is a registered key whose file cannot be loaded, while a
    // CharacterID has no entry in the sprite table at all.
    EXPECT_THROW(sprites.GetSprite(CurrencyType::Gem), engine::AssetError);
    EXPECT_THROW(sprites.GetSprite(EnumKey::Of(CharacterID::SunGod)), std::out_of_range);
}

TEST_F(RegistryLoadTest, MaterialsAreLoadedOnceAndMissingOnesNamed) {
    auto gray = materials.GetMaterial(MaterialName::GrayScale);
    ASSERT_NE(gray, nullptr);
    // The shader is read from the loaded material, so this fails if the file was found but its
    // content was not applied.
    EXPECT_EQ(gray->shader, engine::Shader::GrayScale);
    EXPECT_EQ(materials.GetMaterial(MaterialName::GrayScale), gray);
    try {
        materials.GetMaterial(MaterialName::UIMasked);
        FAIL() << "expected an error";
    } catch (const engine::AssetError& e) {
        // The message must contain the name of the material's file, so that the missing asset can
        // be found from the log.
        EXPECT_NE(std::string(e.what()).find("mat_UIMasked"), std::string::npos) << e.what();
    }
}

}  // namespace
