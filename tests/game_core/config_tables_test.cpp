// The constant tables: tagged keys of mixed tables, the reward-id kinds, the opponent odds, colours,
// layer masks and the server settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>

#include "core/GameConfig.h"
#include "core/LayermaskConfig.h"
#include "core/ServerConfig.h"
#include "core/SpriteConfig.h"

using namespace TalvexFramework;

namespace {

TEST(EnumKey, SameIntegerOfDifferentEnumerationsNeverCollides) {
    const EnumKey gold = EnumKey::Of(CurrencyType::Gold);
    const EnumKey firstPlay = EnumKey::Of(PrefKeyDeclare::FirstPlay);
    const EnumKey common = EnumKey::Of(CharacterRarity::Common);
    // The test means something only if the integers are equal; otherwise the keys would differ
    // even without their enumeration being compared.
    ASSERT_EQ(gold.value, firstPlay.value);
    EXPECT_NE(gold, firstPlay);
    EXPECT_NE(gold, common);

    // All three keys hold the integer 0. If equality or ordering ignored the enumeration, the maps
    // would fold them into a single entry.
    std::unordered_map<EnumKey, std::string> hashed{{gold, "gold"}, {firstPlay, "firstplay"}, {common, "card"}};
    std::map<EnumKey, std::string> ordered(hashed.begin(), hashed.end());
    EXPECT_EQ(hashed.size(), 3u);
    EXPECT_EQ(ordered.size(), 3u);
    EXPECT_EQ(hashed.at(gold), "gold");
    EXPECT_EQ(ordered.at(firstPlay), "firstplay");
    EXPECT_EQ(hashed.count(EnumKey::Of(CharacterID::None)), 0u);

    // As answers an optional: the value if the key came from the enumeration asked for, and empty
    // for another one, even where the integer would fit.
    EXPECT_EQ(common.As<CharacterRarity>(), CharacterRarity::Common);
    EXPECT_FALSE(common.As<CurrencyType>().has_value());
}

TEST(SpriteConfig, MixedKeysFindTheirOwnEntry) {
    const auto& t = SpriteConfig::SpritePaths;
    EXPECT_EQ(t.at(EnumKey::Of(CurrencyType::Gold)), (SpritePath{"UI/gold", ""}));
    EXPECT_EQ(t.at(EnumKey::Of(CharacterRarity::Common)), (SpritePath{"UI/card_common", ""}));
    EXPECT_EQ(t.at(EnumKey::Of(SpriteName::PackGold1)), (SpritePath{"UI/shoppack2", "gold_pack_1"}));
    EXPECT_EQ(t.at(EnumKey::Of(CurrencyType::Exp)).path, "UI/icon_xp");
    EXPECT_EQ(t.at(EnumKey::Of(SpriteName::PackGem5)).subSprite, "gem_pack_5");
    // Value 2 is Exp in CurrencyType and Epic in CharacterRarity: two different sprites.
    EXPECT_NE(t.at(EnumKey::Of(CurrencyType::Exp)), t.at(EnumKey::Of(CharacterRarity::Epic)));
    // A key the table lacks is a programming error, not a silent default.
    EXPECT_FALSE(t.contains(EnumKey::Of(CharacterID::BigFoot)));
    // FirstPlay has the same integer as Gold, which the table does contain, so a lookup by number
    // alone would return the gold sprite here instead of throwing.
    EXPECT_THROW(t.at(EnumKey::Of(PrefKeyDeclare::FirstPlay)), std::out_of_range);
}

TEST(GameConfig, RewardIdsTellCardsFromCurrencies) {
    const auto& t = GameConfig::dictIdRewardType;
    // An empty optional never equals a value, so these comparisons check the kind of the reward as
    // well as its number.
    EXPECT_EQ(t.at("legendary_game_item_list").As<CharacterRarity>(), CharacterRarity::Legendary);
    EXPECT_EQ(t.at("gold").As<CurrencyType>(), CurrencyType::Gold);
    EXPECT_EQ(t.at("exp").As<CurrencyType>(), CurrencyType::Exp);
    // "common" and "gold" share the value 0 but are different kinds.
    EXPECT_TRUE(t.at("common_game_item_list").Is<CharacterRarity>());
    EXPECT_FALSE(t.at("gold").Is<CharacterRarity>());
    // A missing id gives a null pointer from find, where at is used above for ids that must exist.
    EXPECT_EQ(t.find("Gold"), nullptr);  // ids are exact
    EXPECT_EQ(t.find("unique_game_item_list"), nullptr);
}

TEST(GameConfig, OpponentOddsKeepTheirTotals) {
    // Indexed by the numeric value of the difficulty: the order has to follow the enumeration, and
    // a new difficulty needs its own total here.
    const int expected[] = {100, 100, 100, 100, 90};  // VeryHard keeps its 90
    for (const auto& d : EnumEntries<DifficultTeamGenerate>()) {
        const auto& row = GameConfig::AiGenerateTeams[d.value];
        EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), expected[EnumValue(d.value)]) << d.name;
        EXPECT_EQ(row[CharacterRarity::Unique], 0) << d.name;
    }
    EXPECT_EQ(GameConfig::AiGenerateTeams[DifficultTeamGenerate::Hard][CharacterRarity::Epic], 25);
}

TEST(GameConfig, ColoursAreStoredAsFractionsOf255) {
    // A channel of 39 is stored as 39 / 255, about 0.153, and a full 255 as 1.
    const ColorRGBA rare = GameConfig::dictColorRarityCharacter[CharacterRarity::Rare];
    EXPECT_FLOAT_EQ(rare.r, 39.f / 255.f);
    EXPECT_FLOAT_EQ(rare.g, 120.f / 255.f);
    EXPECT_FLOAT_EQ(rare.b, 1.f);
    EXPECT_FLOAT_EQ(rare.a, 1.f);
    EXPECT_FLOAT_EQ(GameConfig::dictColorRarityInside[CharacterRarity::Epic].b, 147.f / 255.f);
}

TEST(LayermaskConfig, MasksMatchTheEngineLayersOfTheArmies) {
    EXPECT_EQ(LayermaskConfig::maskPlayerArmy, engine::Layers::Mask({LayermaskConfig::LayerPlayerArmy}));
    EXPECT_EQ(LayermaskConfig::maskOpponentArmy, engine::Layers::Mask({LayermaskConfig::LayerOpponentArmy}));
    // With no bit in common, a mask for one army can never select the layer of the other.
    EXPECT_EQ(LayermaskConfig::maskPlayerArmy & LayermaskConfig::maskOpponentArmy, 0u);
}

// The config host is a setting: an explicit setting wins over the environment; no host, no URL.
class ServerConfigTest : public ::testing::Test {
protected:
    // The variable and the explicit host both outlive a test, so both are cleared before each one,
    // and again afterwards through TearDown.
    void SetUp() override { unsetenv(ServerConfig::ENV_CONFIG_HOST); ServerConfig::SetConfigHost(std::nullopt); }
    void TearDown() override { SetUp(); }
};

TEST_F(ServerConfigTest, UrlsComeFromTheConfiguredHost) {
    EXPECT_EQ(ServerConfig::URL_CONFIG_ANDROID(), "");
    EXPECT_EQ(ServerConfig::URL_CONFIG_IOS(), "");

    // Set after the URLs were already asked for once: the host is looked up on each call and not
    // kept from the first.
    setenv(ServerConfig::ENV_CONFIG_HOST, "http://127.0.0.1:8080", 1);
    EXPECT_EQ(ServerConfig::URL_CONFIG_ANDROID(), "http://127.0.0.1:8080/Adc/dunemark_android.json");

    // The variable is still set, so this shows the explicit host winning. Its trailing slash must
    // not double the one before Adc.
    ServerConfig::SetConfigHost("https://cfg.example.org/");
    EXPECT_EQ(ServerConfig::URL_CONFIG_IOS(), "https://cfg.example.org/Adc/dunemark_ios.json");

    // Removing the explicit host uncovers the variable again; it does not mean having no host.
    ServerConfig::SetConfigHost(std::nullopt);
    EXPECT_EQ(ServerConfig::URL_CONFIG_IOS(), "http://127.0.0.1:8080/Adc/dunemark_ios.json");
}

}  // namespace
