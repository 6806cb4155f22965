// Presentation and service vocabulary: screens and their layers, pooled objects, sprites,
// materials, sounds, advert networks and formats, download outcomes.
#pragma once
#include "core/EnumTraits.h"

// Screens and popups.
#define MORROWFEN_MEMBERS_UIName(X) \
    X(UIHome, 0) X(UIGameplay, 1) X(UIShop, 2) X(UIArena, 3) X(UITabCard, 4) \
    X(PopupDetailCharacter, 5) X(UIEnterBattle, 6) X(UISetting, 7) X(PopupVictory, 8) \
    X(PopupFailed, 9) X(PopupPause, 10) X(PopupConfirmBuy, 11) X(PopupClaimReward, 12) \
    X(PopupPackOffer, 13) X(UITutorial, 14)
// Gives the game shared names for what it shows, plays and requests, from screens and pooled
// objects to sounds and advert formats. Each vocabulary is a list of name and number pairs handed
// to MORROWFEN_ENUM, and in every list here the numbers run from 0 without gaps. A screen and its
// layer are separate choices: the loading warm-up pairs UIHome with CanvasPopupHome, then uses the
// UIName to look up the template path and the CanvasType to find the layer. Names may recur across
// vocabularies with other numbers, so a raw integer means nothing without its type: FireBall is 12
// in PrefabName but 58 in SkillType.
MORROWFEN_ENUM(UIName, MORROWFEN_MEMBERS_UIName)

// Display layer in which a screen is shown.
#define MORROWFEN_MEMBERS_CanvasType(X) \
    X(CanvasMainHome, 0) X(CanvasPopupHome, 1) X(CanvasGameplay, 2) \
    X(CanvasPopupGameplay, 3) X(CanvasPopupGeneral, 4)
MORROWFEN_ENUM(CanvasType, MORROWFEN_MEMBERS_CanvasType)

// Pooled battle objects.
#define MORROWFEN_MEMBERS_PrefabName(X) \
    X(EffectFreeze, 0) X(EffectHealing, 1) X(ProjectileAirSlash, 2) X(ProjectileMushroom, 3) \
    X(ProjectilePixie, 4) X(ProjectilePoison, 5) X(ProjectileStone, 6) X(LightningBolt, 7) \
    X(EffectExplosionFire, 8) X(EffectExplosionPoison, 9) X(TornadoOwl, 10) \
    X(WukongStaff, 11) X(FireBall, 12) X(CruseSun, 13) X(FlameGround, 14) \
    X(SummonEffect, 15)
MORROWFEN_ENUM(PrefabName, MORROWFEN_MEMBERS_PrefabName)

// Named sprites.
#define MORROWFEN_MEMBERS_SpriteName(X) \
    X(PackGold1, 0) X(PackGold2, 1) X(PackGold3, 2) X(PackGold4, 3) X(PackGold5, 4) \
    X(PackGem1, 5) X(PackGem2, 6) X(PackGem3, 7) X(PackGem4, 8) X(PackGem5, 9) X(Circle, 10) \
    X(Square, 11)
MORROWFEN_ENUM(SpriteName, MORROWFEN_MEMBERS_SpriteName)

#define MORROWFEN_MEMBERS_MaterialName(X) X(GrayScale, 0) X(UIMasked, 1)
MORROWFEN_ENUM(MaterialName, MORROWFEN_MEMBERS_MaterialName)

#define MORROWFEN_MEMBERS_SoundID(X) \
    X(MusicHome, 0) X(MusicGameplay, 1) X(SoundVictory, 2) X(SoundFailed, 3) \
    X(SoundButtonClick, 4) X(CaptainRoar1, 5) X(CaptainRoar2, 6)
MORROWFEN_ENUM(SoundID, MORROWFEN_MEMBERS_SoundID)

#define MORROWFEN_MEMBERS_AdsNetwork(X) X(Admob, 0) X(Applovin, 1)
MORROWFEN_ENUM(AdsNetwork, MORROWFEN_MEMBERS_AdsNetwork)

#define MORROWFEN_MEMBERS_AdsType(X) X(Banner, 0) X(Interstitial, 1) X(RewardVideo, 2)
MORROWFEN_ENUM(AdsType, MORROWFEN_MEMBERS_AdsType)

#define MORROWFEN_MEMBERS_AdditionAdsType(X) X(General, 0)
MORROWFEN_ENUM(AdditionAdsType, MORROWFEN_MEMBERS_AdditionAdsType)

// Outcome of a download or upload.
#define MORROWFEN_MEMBERS_HttpRequestCallback(X) X(Success, 0) X(Error, 1)
MORROWFEN_ENUM(HttpRequestCallback, MORROWFEN_MEMBERS_HttpRequestCallback)
