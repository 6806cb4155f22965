// The player's profile: every value the game remembers between runs, read from and written to the
// settings store on each call (nothing is cached here). Writes of the counters that screens show
// raise the matching event of the hub after the value is stored.
#pragma once
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Enums.h"
#include "persistence/DateTime.h"
#include "persistence/PrefConfig.h"

namespace engine {
class SettingsStore;
}

namespace TalvexFramework {

class GameEvents;

class PrefsMgr {
public:
    // The hub that profile writes raise their events on; the root installs it at start-up.
    // Without one (tests, tools) writes raise nothing.
    static void SetEvents(GameEvents* events);
    static GameEvents* Events();
    // The store behind the profile: engine::SettingsStore::Default().
    static engine::SettingsStore& Store();

    // Typed access through the key table. T is int, float, bool, std::string or DateTime and must
    // match the identifier's value type (an enumeration key reads as std::string); a mismatch is a
    // programming error and throws std::logic_error.
    //   bool: a presence flag (true exactly when the key exists); writing stores 1 whatever the value.
    //   enumeration: stored as the member name.  DateTime: stored as its text form.
    template <class T, class... A>
    static T GetValue(EnumKey id, const A&... paras) {
        return Get<T>(id, PrefConfig::BuildKey(id, {PrefArg(paras)...}));
    }
    template <class T, class... A>
    static void SetValue(EnumKey id, const T& value, const A&... paras) {
        Set<T>(id, PrefConfig::BuildKey(id, {PrefArg(paras)...}), value);
    }
    // int and float: stores GetValue (default included) + value; any other type does nothing.
    template <class T, class... A>
    static void AddValue(EnumKey id, const T& value, const A&... paras) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            const std::string key = PrefConfig::BuildKey(id, {PrefArg(paras)...});
            Set<T>(id, key, static_cast<T>(Get<T>(id, key) + value));
        }
    }

    // Single values. Reads of a missing key give the default named beside each.
    static int Gold();                 // 0
    static void SetGold(int value);    // raises onGoldChange
    static int Gem();                  // 0
    static void SetGem(int value);     // raises onGemChange
    static int ExpPlayer();            // 0
    static void SetExpPlayer(int value);  // raises onExpChange
    static int ArenaScore();           // 0
    static void SetArenaScore(int value); // raises onArenaScoreChange
    static int LevelPlayer();          // 0
    static void SetLevelPlayer(int value);  // raises onLevelPlayerChange
    static int TeamUsing();            // 0; a stored value outside 0..MaxTeam-1 reads as 0
    static void SetTeamUsing(int value);
    static int LevelCampain();         // 0: campaign levels completed
    static void SetLevelCampain(int value);
    static bool IsFirstPlay();         // true while the flag was never written
    static void SetIsFirstPlay(bool value);  // marks first play done, whatever the value
    static bool IsRunTutorial();       // true while the flag was never written
    static void SetIsRunTutorial(bool value);
    static bool SoundOn();             // stored int (1 when missing) == 1
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static int BattleSpeed();          // 1; the battle speed the player chose (1 or 2), any other value reads as 1
    static void SetBattleSpeed(int value);

    // Cards and levels of characters. A level of -1 means the card is not owned.
    static int GetCardCharacter(CharacterID id);
    // Receiving cards makes an unowned character owned at level 0 first.
    static void SetCardCharacter(CharacterID id, int total);
    static void AddCardCharacter(CharacterID id, int addValue);
    static int GetLevelCharacter(CharacterID id);
    static void SetLevelCharacter(CharacterID id, int targetlevel);
    static void AddLevelCharacter(CharacterID id, int addValue);

    // Teams: MaxTeam teams of six slots.
    static void SetTeam(int _indexTeam, int _slot, CharacterID id);
    // The character in the slot, None when empty. The name is matched ignoring letter case; a text
    // that names no character (a hand-edited profile) reads as None.
    static CharacterID GetCharacterOfTeam(int _indexTeam, int _slot);
    static std::array<CharacterID, 6> GetCurrentTeam();

    // The generated opponent kept for a campaign level (JSON of a DataTeamSave), empty when none.
    static std::string TeamCacheLevelCampain(int _level);
    static void SaveTeamLevelCampain(std::string_view _json, int _level);

private:
    template <class T>
    static T Get(EnumKey id, const std::string& key);
    template <class T>
    static void Set(EnumKey id, const std::string& key, const T& value);
    static const PrefKeyInfo& Expect(EnumKey id, std::initializer_list<PrefValueType> types);
};

// Typed reads and writes: the definitions live in PrefsMgr.cpp for these types.
template <> int PrefsMgr::Get<int>(EnumKey, const std::string&);
template <> float PrefsMgr::Get<float>(EnumKey, const std::string&);
template <> bool PrefsMgr::Get<bool>(EnumKey, const std::string&);
template <> std::string PrefsMgr::Get<std::string>(EnumKey, const std::string&);
template <> DateTime PrefsMgr::Get<DateTime>(EnumKey, const std::string&);
template <> void PrefsMgr::Set<int>(EnumKey, const std::string&, const int&);
template <> void PrefsMgr::Set<float>(EnumKey, const std::string&, const float&);
template <> void PrefsMgr::Set<bool>(EnumKey, const std::string&, const bool&);
template <> void PrefsMgr::Set<std::string>(EnumKey, const std::string&, const std::string&);
template <> void PrefsMgr::Set<DateTime>(EnumKey, const std::string&, const DateTime&);

// Enumeration values are written as their member name.
template <class T>
void PrefsMgr::Set(EnumKey id, const std::string& key, const T& value) {
    static_assert(NamedEnum<T>, "PrefsMgr::SetValue: unsupported value type");
    Set<std::string>(id, key, std::string(EnumName(value)));
}

}  // namespace TalvexFramework
