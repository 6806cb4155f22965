// Tuning constants and rarity tables of the game: team count, loading delay, message time, rarity
// colours, opponent rarity odds, power points, free-reward cooldowns, animation keys, reward ids,
// camera poses and condition-flag spacing.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

struct GameConfig {
    static constexpr int MaxTeam = 3;            // team indices 0..2
    static constexpr int LevelFixedData = 10;    // hand-made campaign levels; opponents get the health bonus from here on
    static constexpr float DelayEnterGame = 2.5f;         // seconds of loading phase at start-up
    static constexpr float TIME_HIDE_POPUP_TEXT = 3.0f;   // wall-clock seconds a floating message stays up
    static constexpr int maxEffectInRow = 3;              // condition flags per row above a character
    static constexpr glm::vec2 spacingFlagEffect{0.65f, 0.65f};

    // Card frames, rarity flags and panels.
    static constexpr EnumArray<CharacterRarity, ColorRGBA> dictColorRarityCharacter = MakeEnumArray<CharacterRarity, ColorRGBA>({
        {CharacterRarity::Common, ColorRGBA::FromBytes(180, 180, 180)},
        {CharacterRarity::Rare, ColorRGBA::FromBytes(39, 120, 255)},
        {CharacterRarity::Epic, ColorRGBA::FromBytes(251, 147, 0)},
        {CharacterRarity::Legendary, ColorRGBA::FromBytes(213, 0, 255)},
        {CharacterRarity::Unique, ColorRGBA::FromBytes(255, 60, 60)},
    });
    // The lighter inner tint of card widgets.
    static constexpr EnumArray<CharacterRarity, ColorRGBA> dictColorRarityInside = MakeEnumArray<CharacterRarity, ColorRGBA>({
        {CharacterRarity::Common, ColorRGBA::FromBytes(200, 200, 200)},
        {CharacterRarity::Rare, ColorRGBA::FromBytes(146, 187, 255)},
        {CharacterRarity::Epic, ColorRGBA::FromBytes(255, 219, 147)},
        {CharacterRarity::Legendary, ColorRGBA::FromBytes(235, 133, 255)},
        {CharacterRarity::Unique, ColorRGBA::FromBytes(255, 160, 160)},
    });

    // Percent weight of each rarity in a generated opponent team, walked in rarity order. The rows
    // need not sum to 100: VeryHard sums to 90, so a tenth of its draws pick nothing.
    using RarityOdds = EnumArray<CharacterRarity, int>;
    static constexpr EnumArray<DifficultTeamGenerate, RarityOdds> AiGenerateTeams = MakeEnumArray<DifficultTeamGenerate, RarityOdds>({
        //                                  Common Rare Epic Legendary Unique
        {DifficultTeamGenerate::VeryEasy, {{80, 20, 0, 0, 0}}},
        {DifficultTeamGenerate::Easy, {{50, 30, 20, 0, 0}}},
        {DifficultTeamGenerate::Medium, {{40, 30, 20, 10, 0}}},
        {DifficultTeamGenerate::Hard, {{30, 30, 25, 15, 0}}},
        {DifficultTeamGenerate::VeryHard, {{15, 35, 20, 20, 0}}},
    });

    // Power points of one level of a character of each rarity.
    static constexpr EnumArray<CharacterRarity, float> dictPowerScore = MakeEnumArray<CharacterRarity, float>({
        {CharacterRarity::Common, 10.f},
        {CharacterRarity::Rare, 20.f},
        {CharacterRarity::Epic, 40.f},
        {CharacterRarity::Legendary, 100.f},
        {CharacterRarity::Unique, 300.f},
    });

    // Seconds between two claims of each free watch reward.
    static constexpr auto IntervalCountDowns = MakeConstMap<PrefKeyDeclare, float>({
        {PrefKeyDeclare::FreeGoldWatchReward, 300.f},
        {PrefKeyDeclare::FreeGemWatchReward, 300.f},
        {PrefKeyDeclare::FreeChestWatchReward, 300.f},
    });

    // Animator state of each behaviour state; None has none.
    static constexpr auto dictKeyAnimCharacter = MakeConstMap<CharacterAnimstate, std::string_view>({
        {CharacterAnimstate::Idle, "Idle"},
        {CharacterAnimstate::Move, "Move"},
        {CharacterAnimstate::Attack, "Attack"},
        {CharacterAnimstate::Dead, "Dead"},
    });

    // Item-list names of chest and reward data -> reward kind: a rarity (a random card of it) or a
    // currency. Tell them apart with RewardKey::Is<CharacterRarity>() / Is<CurrencyType>().
    static constexpr auto dictIdRewardType = MakeConstMap<std::string_view, RewardKey>({
        {"common_game_item_list", RewardKey::Of(CharacterRarity::Common)},
        {"rare_game_item_list", RewardKey::Of(CharacterRarity::Rare)},
        {"epic_game_item_list", RewardKey::Of(CharacterRarity::Epic)},
        {"legendary_game_item_list", RewardKey::Of(CharacterRarity::Legendary)},
        {"gold", RewardKey::Of(CurrencyType::Gold)},
        {"gem", RewardKey::Of(CurrencyType::Gem)},
        {"exp", RewardKey::Of(CurrencyType::Exp)},
    });

    // Camera poses: world position, and Euler rotation in degrees about x, y, z.
    static constexpr glm::vec3 CamPosHome{0.f, 1.f, -16.79f};
    static constexpr glm::vec3 CamRotHome{0.f, 0.f, 0.f};
    static constexpr glm::vec3 CamPosGameplay{0.f, 3.23f, -16.79f};
    static constexpr glm::vec3 CamRotGameplay{9.000002f, 0.f, 0.f};
};

}  // namespace TalvexFramework
