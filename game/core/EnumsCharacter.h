// Character vocabulary: who a character is, its rarity, faction, class, size, speed words,
// behaviour states, timed conditions and skills.
#pragma once
#include "core/EnumTraits.h"

// The 16 playable characters; None marks an empty team slot.
#define MORROWFEN_MEMBERS_CharacterID(X) \
    X(None, 0) X(CaveMan1, 1) X(CaveMan2, 2) X(HypnosisMushroom, 3) X(Chomper, 4) \
    X(WildBoarWarrior, 5) X(CaptainOwl, 6) X(SugarBeet, 7) X(FireDragon, 8) \
    X(PoisonDragon, 9) X(PixieDragon, 10) X(ThunderDragon, 11) X(BigFoot, 12) \
    X(BoxingChicken, 13) X(MarshalPig, 14) X(Wukong, 15) X(SunGod, 16)
MORROWFEN_ENUM(CharacterID, MORROWFEN_MEMBERS_CharacterID)

// Indexes the stat tables and the rarity tables of GameConfig.
#define MORROWFEN_MEMBERS_CharacterRarity(X) \
    X(Common, 0) X(Rare, 1) X(Epic, 2) X(Legendary, 3) X(Unique, 4)
MORROWFEN_ENUM(CharacterRarity, MORROWFEN_MEMBERS_CharacterRarity)

// The faction a character belongs to.
#define MORROWFEN_MEMBERS_FractionType(X) X(CaveMan, 0) X(Forest, 1) X(Dragon, 2) X(Special, 3)
MORROWFEN_ENUM(FractionType, MORROWFEN_MEMBERS_FractionType)

#define MORROWFEN_MEMBERS_ClassType(X) X(Fighter, 0) X(Tank, 1) X(Ranged, 2)
MORROWFEN_ENUM(ClassType, MORROWFEN_MEMBERS_ClassType)

#define MORROWFEN_MEMBERS_CharacterSize(X) X(Small, 0) X(Medium, 1) X(Big, 2)
MORROWFEN_ENUM(CharacterSize, MORROWFEN_MEMBERS_CharacterSize)

#define MORROWFEN_MEMBERS_RankSpeed(X) \
    X(VerySlow, 0) X(Slow, 1) X(Medium, 2) X(Fast, 3) X(VeryFast, 4)
MORROWFEN_ENUM(RankSpeed, MORROWFEN_MEMBERS_RankSpeed)

// Behaviour state of a fighting character.
#define MORROWFEN_MEMBERS_CharacterAnimstate(X) \
    X(None, 0) X(Idle, 1) X(Move, 2) X(Attack, 3) X(Dead, 4)
MORROWFEN_ENUM(CharacterAnimstate, MORROWFEN_MEMBERS_CharacterAnimstate)

// Timed conditions a character can carry.
#define MORROWFEN_MEMBERS_ConditionEffectType(X) \
    X(Poison, 0) X(Burn, 1) X(Freeze, 2) X(Slow, 3) X(Stun, 4) X(Berserk, 5) X(Enchance, 6) \
    X(Healing, 7) X(AttackUp, 8) X(SpeedMoveUp, 9) X(Bleed, 10)
MORROWFEN_ENUM(ConditionEffectType, MORROWFEN_MEMBERS_ConditionEffectType)

// The skill table names these; values 0..61 in this order.
#define MORROWFEN_MEMBERS_SkillType(X) \
    X(AttackInRange, 0) X(Knockback, 1) X(HitStun1, 2) X(HitStun2, 3) X(KnockOut1, 4) \
    X(AirSlash, 5) X(TornadoSort, 6) X(BonusDamageCaveman, 7) X(BonusDamageDragon, 8) \
    X(BonusDamageForest, 9) X(BonusDamageFighter, 10) X(BonusDamageTank, 11) \
    X(BonusDamageRanged, 12) X(AttackUp1, 13) X(AttackUp2, 14) X(SpeedMoveUp1, 15) \
    X(SpeedMoveUp2, 16) X(Berserk1, 17) X(Berserk2, 18) X(PrickleFang, 19) \
    X(DragonFireThrower, 20) X(BurnTarget1, 21) X(BurningOnDead, 22) X(Enchance1, 23) \
    X(Enchance2, 24) X(EnchanceOnDead, 25) X(RollingBall, 26) X(GiantBodyFall, 27) \
    X(HealingSingle, 28) X(HealingDouble, 29) X(HealingOnDead, 30) X(HealingSmallestHP, 31) \
    X(Poison1, 32) X(Poison2, 33) X(PoisonOnDead, 34) X(ThunderLink, 35) X(ThunderStorm, 36) \
    X(ThunderShock, 37) X(StunOnDead, 38) X(FullEnergy, 39) X(Slow1, 40) X(Slow2, 41) \
    X(SlowNearby, 42) X(SlowOnDead, 43) X(ImmunityPoison, 44) X(ImmunitySlow, 45) \
    X(ImmunityStun, 46) X(ImmunityBurn, 47) X(ImmunityBlood, 48) X(ImmunityFreeze, 49) \
    X(ImmunityEnchance, 50) X(SpeedAttackUp, 51) X(Blood1, 52) X(Blood2, 53) \
    X(PoisonProjectile, 54) X(HeadToss, 55) X(StaffStrike, 56) X(GiantStaffFall, 57) \
    X(FireBall, 58) X(Sunshine, 59) X(RevivalPower, 60) X(GodShield, 61)
MORROWFEN_ENUM(SkillType, MORROWFEN_MEMBERS_SkillType)
