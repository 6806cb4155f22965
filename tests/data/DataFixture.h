// Small tables for the character and game-data tests, and a fresh in-memory profile per test.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/DataText.h"
#include "data/GameDataMgr.h"
#include "engine/core/Random.h"
#include "engine/platform/SettingsStore.h"

namespace testdata {

// Common has 5 levels asking 2, 4, 4, 5 copies; every other rarity 3 levels.
inline std::map<std::string, std::string> MiniTables() {
    // Each row is a level with the cost of the step to the next: 1 copy, then 2, then 0 because
    // the third level is the last. Four rarities share this text.
    const std::string rarity3 = "baseDamage,baseHealth,copiesUpgrade,star,priceUpgrade,xp\n10,100,1,1,100,1\n12,120,2,1,200,2\n14,140,0,2,0,3\n";
    // Keys are table names without an extension. Each call builds a new map that a test may edit,
    // and skillData has to end in a line break because a test appends a row to it.
    return {
        {"userProgression", "xpNeeded,useHealth\n100,1000\n200,1100\n300,1200\n"},
        {"common", "baseDamage,baseHealth,copiesUpgrade,star,priceUpgrade,xp\n5,50,2,1,50,1\n6,60,4,1,100,2\n"
                   "7,70,4,1,150,3\n8,80,5,2,200,4\n9,90,0,2,0,5\n"},
        {"rare", rarity3},
        {"epic", rarity3},
        {"legendary", rarity3},
        {"unique", rarity3},
        {"dataCharacter",
         "Id,Name,Fraction,Rarity,Damage,Health,skillsLevelUnlock,unlockRequire\n"
         "BigFoot,Big Foot,Special,Common,2.5,10,\"(AttackInRange:1),(ImmunityStun:3)\",0\n"
         "PixieDragon,Pixie,Dragon,Rare,2.7,3,(HealingSingle:1),4\n"
         "Wukong,Monkey,Special,Epic,1,1,(GiantStaffFall:2),15\n"
         "SunGod,Sun,Special,Epic,1,1,(FireBall:1),20\n"},
        {"skillData",
         "skillType,skillName,skillDescription,para1,para2\n"
         "Enchance1,Charm,\"{0}% chance to charm for {1} s\",0.15,3\n"
         "BonusDamageFighter,Duelist,Hits fighters {0} harder,0.4,\n"
         "HitStun2,Stun,\"{0}% chance, {1} s\",1,0.035\n"},
        {"dataLevelFixed", "charSlot1,levelSlot1,charSlot2,levelSlot2\nBigFoot,1,PixieDragon,0\n"},
        {"dataCampain", "teamPower,difficultTeam\n60,VeryEasy\n120,VeryHard\n240,Medium\n"},
        {"dataChest", "{\"daily_chest\":[{\"IncludeChance\":1,\"ItemList\":\"gold\",\"MinAmount\":5,\"MaxAmount\":9}],"
                      "\"weekly_chest\":[{\"IncludeChance\":1,\"ItemList\":\"gem\",\"MinAmount\":1,\"MaxAmount\":2}]}"},
        {"dataShop", "idPack,packType,price,rewardCard,rewardGold\nfreeChest,PackChest,0,daily_chest,0\n"
                     "packGold1,PackGold,10,,600\n"},
    };
}

// GoogleTest makes a new fixture object for each test, so one test's store, random source and
// tables do not reach the next.
class DataTest : public ::testing::Test {
protected:
    engine::SettingsStore store;
    // The fixed seed makes generated teams repeat from run to run.
    engine::Random rng{12345};
    TalvexFramework::GameDataMgr data;

    void SetUp() override {
        // Set before any load, as kept teams and random draws go through these defaults.
        engine::SettingsStore::SetDefault(&store);
        engine::Random::SetDefault(&rng);
    }
    void TearDown() override {
        // The defaults point at members of this fixture, which is destroyed after TearDown, so
        // neither pointer may remain.
        engine::SettingsStore::SetDefault(nullptr);
        engine::Random::SetDefault(nullptr);
    }
    void LoadMini() { data.LoadData(TalvexFramework::DataTextFromMap(MiniTables())); }
    // Without an argument LoadData reads the full tables, for tests that use campaign levels
    // beyond the small set's three rows.
    void LoadShipped() { data.LoadData(); }
    TalvexFramework::DataCharacterMgr& chars() { return *data.dataCharacterMgr; }
};

}  // namespace testdata
