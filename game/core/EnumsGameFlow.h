// Game-flow vocabulary: battle kinds, opponent difficulty, map looks, tutorial steps, currencies,
// shop and store packs, and the identifiers of stored values.
#pragma once
#include "core/EnumTraits.h"

#define MORROWFEN_MEMBERS_BattleType(X) X(Campain, 0) X(Arena, 1)
MORROWFEN_ENUM(BattleType, MORROWFEN_MEMBERS_BattleType)

#define MORROWFEN_MEMBERS_DifficultTeamGenerate(X) \
    X(VeryEasy, 0) X(Easy, 1) X(Medium, 2) X(Hard, 3) X(VeryHard, 4)
MORROWFEN_ENUM(DifficultTeamGenerate, MORROWFEN_MEMBERS_DifficultTeamGenerate)

#define MORROWFEN_MEMBERS_MapTheme(X) X(Grass, 0) X(Dark, 1) X(Ice, 2) X(Desert, 3)
MORROWFEN_ENUM(MapTheme, MORROWFEN_MEMBERS_MapTheme)

// Steps of the first-run tutorial, in order.
#define MORROWFEN_MEMBERS_TutorialStep(X) \
    X(None, 0) X(EnterBattle, 1) X(SpawnFirstCharacter, 2) X(ClickTabCard, 3) \
    X(DragCardToEmptySlot, 4) X(SwapCardInIeam, 5) X(ShowDetailCard, 6) X(UpgradeCard, 7) \
    X(ClosePopupDetail, 8) X(NextTeam, 9) X(PrevTeam, 10) X(ClickTabCampain, 11) \
    X(ClickLevel1, 12) X(BattleLevel1, 13)
MORROWFEN_ENUM(TutorialStep, MORROWFEN_MEMBERS_TutorialStep)

// Currencies and experience as reward kinds.
#define MORROWFEN_MEMBERS_CurrencyType(X) X(Gold, 0) X(Gem, 1) X(Exp, 2)
MORROWFEN_ENUM(CurrencyType, MORROWFEN_MEMBERS_CurrencyType)

#define MORROWFEN_MEMBERS_PackShopType(X) \
    X(PackSpecial, 0) X(PackChest, 1) X(PackGem, 2) X(PackGold, 3)
MORROWFEN_ENUM(PackShopType, MORROWFEN_MEMBERS_PackShopType)

// Packs sold for real money.
#define MORROWFEN_MEMBERS_IAPPackName(X) \
    X(PackGem1, 0) X(PackGem2, 1) X(PackGem3, 2) X(PackGem4, 3) X(SpecialPack1, 4) \
    X(SpecialPack2, 5) X(SpecialPack3, 6)
MORROWFEN_ENUM(IAPPackName, MORROWFEN_MEMBERS_IAPPackName)

// Identifiers of stored values (1 is unused).
#define MORROWFEN_MEMBERS_PrefKeyDeclare(X) \
    X(FirstPlay, 0) X(SessionPlay, 2) X(IOSConfig, 3) X(AndroidConfig, 4) X(DailyReward, 5) \
    X(CountDayClaimDailyReward, 6) X(FreeGoldWatchReward, 7) X(FreeGemWatchReward, 8) \
    X(FreeChestWatchReward, 9) X(ArenaScore, 10) X(Team, 11) X(CardCharacter, 12) \
    X(LevelCharacter, 13) X(LevelPlayer, 14) X(TeamUsing, 15) X(LevelCampain, 16) \
    X(TeamCacheLevelCampain, 17) X(Sound, 18) X(Music, 19) X(PlayTutorial, 20) \
    X(BattleSpeed, 21)
MORROWFEN_ENUM(PrefKeyDeclare, MORROWFEN_MEMBERS_PrefKeyDeclare)
