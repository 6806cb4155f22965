/*
 * Reads and writes the player's profile in the engine's settings store, in two ways. The typed Get
 * and Set templates check the requested type against the key table and take their defaults from
 * it. The named accessors go straight to the store with defaults of their own, building the keys
 * for characters, team slots and cached teams through PrefConfig. Setters for currencies, score
 * and player level also raise an event, once the value is stored.
 */
#include "persistence/PrefsMgr.h"

#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace TalvexFramework {
namespace {

// Null until SetEvents is called, and setters then store without notifying anyone. The object is
// not owned here, so it has to outlive its use or be replaced with null.
GameEvents* gEvents = nullptr;

const char* TypeName(PrefValueType t) {
    switch (t) {
        case PrefValueType::Int: return "int";
        case PrefValueType::Float: return "float";
        case PrefValueType::Bool: return "bool";
        case PrefValueType::Enum: return "enumeration";
        case PrefValueType::Date: return "date";
        case PrefValueType::Text: return "text";
    }
    return "?";
}

std::string KeyOf(CharacterID id, PrefKeyDeclare decl) {
    return PrefConfig::BuildKey(EnumKey::Of(decl), {PrefArg(id)});
}

// Team 0, slot 3 gives "Team_0_slot_3".
std::string TeamKey(int team, int slot) {
    return PrefConfig::BuildKey(EnumKey::Of(PrefKeyDeclare::Team), {PrefArg(team), PrefArg(slot)});
}

}  // namespace

void PrefsMgr::SetEvents(GameEvents* events) { gEvents = events; }
GameEvents* PrefsMgr::Events() { return gEvents; }
engine::SettingsStore& PrefsMgr::Store() { return engine::SettingsStore::Default(); }

// Guards the typed templates: asking for a type the table does not declare throws, since that is a
// mistake in the calling code and not in the saved data. An identifier outside the table already
// throws in Info.
const PrefKeyInfo& PrefsMgr::Expect(EnumKey id, std::initializer_list<PrefValueType> types) {
    const PrefKeyInfo& info = PrefConfig::Info(id);
    for (PrefValueType t : types)
        if (info.type == t) return info;
    throw std::logic_error("profile key " + ToString(id) + " holds a " + TypeName(info.type) +
                           " value, not the type asked for");
}

template <>
int PrefsMgr::Get<int>(EnumKey id, const std::string& key) {
    // The default comes from the table, so a profile without "gold" reads 5 here but 0 through
    // Gold().
    return Store().GetInt(key, Expect(id, {PrefValueType::Int}).intDefault);
}
template <>
float PrefsMgr::Get<float>(EnumKey id, const std::string& key) {
    return Store().GetFloat(key, Expect(id, {PrefValueType::Float}).floatDefault);
}
template <>
bool PrefsMgr::Get<bool>(EnumKey id, const std::string& key) {
    Expect(id, {PrefValueType::Bool});
    // A bool is encoded as the presence of its key, so the stored number and the table default
    // play no part in the read.
    return Store().HasKey(key);
}
template <>
std::string PrefsMgr::Get<std::string>(EnumKey id, const std::string& key) {
    // Enumerations are stored as member names, so they share the text form; turning the name into
    // a member is left to the caller.
    return Store().GetString(key, Expect(id, {PrefValueType::Text, PrefValueType::Enum}).textDefault);
}
template <>
DateTime PrefsMgr::Get<DateTime>(EnumKey id, const std::string& key) {
    const PrefKeyInfo& info = Expect(id, {PrefValueType::Date});
    const std::string text = Store().GetString(key, info.textDefault);
    if (auto d = DateTime::Parse(text)) return *d;
    // A hand-edited date must not stop the game: it reads as the default.
    engine::LogWarning("profile: '" + key + "' holds no date (" + text + "); using the default");
    // The table's own default goes through the same parser; the fallback covers an entry whose
    // default text is no valid date.
    return DateTime::Parse(info.textDefault).value_or(DateTime::MinValue());
}

template <>
void PrefsMgr::Set<int>(EnumKey id, const std::string& key, const int& v) {
    Expect(id, {PrefValueType::Int});
    Store().SetInt(key, v);
}
template <>
void PrefsMgr::Set<float>(EnumKey id, const std::string& key, const float& v) {
    Expect(id, {PrefValueType::Float});
    Store().SetFloat(key, v);
}
template <>
void PrefsMgr::Set<bool>(EnumKey id, const std::string& key, const bool&) {
    Expect(id, {PrefValueType::Bool});
    Store().SetInt(key, 1);
}
template <>
void PrefsMgr::Set<std::string>(EnumKey id, const std::string& key, const std::string& v) {
    Expect(id, {PrefValueType::Text, PrefValueType::Enum});
    Store().SetString(key, v);
}
template <>
void PrefsMgr::Set<DateTime>(EnumKey id, const std::string& key, const DateTime& v) {
    Expect(id, {PrefValueType::Date});
    Store().SetString(key, v.ToText());
}

// Direct profile reads: most use 0 for a missing key, not the key table's default.
int PrefsMgr::Gold() { return Store().GetInt("gold", 0); }
void PrefsMgr::SetGold(int v) {
    Store().SetInt("gold", v);
    // Raised after the write, so a listener that calls Gold() already sees the new amount. The
    // other setters that raise events keep the same order.
    if (gEvents) gEvents->onGoldChange.Raise(v);
}
int PrefsMgr::Gem() { return Store().GetInt("gem", 0); }
void PrefsMgr::SetGem(int v) {
    Store().SetInt("gem", v);
    if (gEvents) gEvents->onGemChange.Raise(v);
}
int PrefsMgr::ExpPlayer() { return Store().GetInt("exp", 0); }
void PrefsMgr::SetExpPlayer(int v) {
    Store().SetInt("exp", v);
    if (gEvents) gEvents->onExpChange.Raise(v);
}
int PrefsMgr::ArenaScore() { return Store().GetInt("arenascore", 0); }
void PrefsMgr::SetArenaScore(int v) {
    Store().SetInt("arenascore", v);
    if (gEvents) gEvents->onArenaScoreChange.Raise(v);
}
int PrefsMgr::LevelPlayer() { return Store().GetInt("levelPlayer", 0); }
void PrefsMgr::SetLevelPlayer(int v) {
    Store().SetInt("levelPlayer", v);
    if (gEvents) gEvents->onLevelPlayerChange.Raise(v);
}
int PrefsMgr::TeamUsing() {
    const int t = Store().GetInt("teamusing", 0);
    // A stored index outside 0 to MaxTeam - 1 reads as team 0. The check belongs here because
    // SetTeamUsing stores its argument unchecked.
    return (t >= 0 && t < GameConfig::MaxTeam) ? t : 0;
}
void PrefsMgr::SetTeamUsing(int v) { Store().SetInt("teamusing", v); }
int PrefsMgr::LevelCampain() { return Store().GetInt("levelcampain", 0); }
void PrefsMgr::SetLevelCampain(int v) { Store().SetInt("levelcampain", v); }

// Uses the same presence encoding but with the opposite sense: a missing key means the first play
// is still to come, so this is the negation of what Get<bool> returns for that key. IsRunTutorial
// works the same way.
bool PrefsMgr::IsFirstPlay() { return !Store().HasKey("firstplay"); }
void PrefsMgr::SetIsFirstPlay(bool) { Store().SetInt("firstplay", 1); }
bool PrefsMgr::IsRunTutorial() { return !Store().HasKey("tutorial"); }
void PrefsMgr::SetIsRunTutorial(bool) { Store().SetInt("tutorial", 1); }
// Only a stored 1 counts as on; a missing key does too, through the default.
bool PrefsMgr::SoundOn() { return Store().GetInt("sound", 1) == 1; }
void PrefsMgr::SetSoundOn(bool on) { Store().SetInt("sound", on ? 1 : 0); }
bool PrefsMgr::MusicOn() { return Store().GetInt("music", 1) == 1; }
void PrefsMgr::SetMusicOn(bool on) { Store().SetInt("music", on ? 1 : 0); }
// The speed is 1 or 2 and nothing else: a stored 3 reads as 1, and the setter applies the same
// rule before writing.
int PrefsMgr::BattleSpeed() { return Store().GetInt("battleSpeed", 1) == 2 ? 2 : 1; }
void PrefsMgr::SetBattleSpeed(int v) { Store().SetInt("battleSpeed", v == 2 ? 2 : 1); }

int PrefsMgr::GetCardCharacter(CharacterID id) {
    return Store().GetInt(KeyOf(id, PrefKeyDeclare::CardCharacter), 0);
}
void PrefsMgr::SetCardCharacter(CharacterID id, int total) {
    // A character with no level yet is given level 0 before its cards are stored, even when the
    // total is 0. One that already has a level keeps it.
    if (GetLevelCharacter(id) < 0) SetLevelCharacter(id, 0);
    Store().SetInt(KeyOf(id, PrefKeyDeclare::CardCharacter), total);
}
void PrefsMgr::AddCardCharacter(CharacterID id, int addValue) {
    if (GetLevelCharacter(id) < 0) SetLevelCharacter(id, 0);
    // Reads the current count and writes the sum, so 5 cards plus 3 gives 8. There is no lower
    // limit, so a caller passing a negative amount must check the balance first.
    Store().SetInt(KeyOf(id, PrefKeyDeclare::CardCharacter), GetCardCharacter(id) + addValue);
}
int PrefsMgr::GetLevelCharacter(CharacterID id) {
    // The -1 marks a character without a stored level, which the card setters test for; 0 is
    // already a real level.
    return Store().GetInt(KeyOf(id, PrefKeyDeclare::LevelCharacter), -1);
}
void PrefsMgr::SetLevelCharacter(CharacterID id, int level) {
    Store().SetInt(KeyOf(id, PrefKeyDeclare::LevelCharacter), level);
}
void PrefsMgr::AddLevelCharacter(CharacterID id, int addValue) {
    // Counts from -1 for a character without a level, so adding 1 brings it to level 0, not 1.
    SetLevelCharacter(id, GetLevelCharacter(id) + addValue);
}

void PrefsMgr::SetTeam(int team, int slot, CharacterID id) {
    // The member name is stored, not its number, so saved teams survive a reordering of the
    // enumeration but not the renaming of a member.
    Store().SetString(TeamKey(team, slot), EnumName(id));
}
CharacterID PrefsMgr::GetCharacterOfTeam(int team, int slot) {
    const std::string text = Store().GetString(TeamKey(team, slot), "None");
    // A slot never written reads as "None" and parses without a warning; the warning is for text
    // that matches no member.
    if (const auto id = TryParseEnumIgnoreCase<CharacterID>(text)) return *id;
    engine::LogWarning("profile: team " + std::to_string(team) + " slot " + std::to_string(slot) +
                       " names no character ('" + text + "'); it reads as empty");
    return CharacterID::None;
}
std::array<CharacterID, 6> PrefsMgr::GetCurrentTeam() {
    std::array<CharacterID, 6> team{};
    // The team index is read once, so all six slots come from the same team.
    const int t = TeamUsing();
    for (int s = 0; s < 6; ++s) team[s] = GetCharacterOfTeam(t, s);
    return team;
}

std::string PrefsMgr::TeamCacheLevelCampain(int level) {
    // Level 12 is kept under "teamCacheCampainLevel12", and an empty result means that nothing is
    // cached. The text is returned unchecked; DataTeamSave::FromJson is what refuses text that is
    // no valid team.
    return Store().GetString(
        PrefConfig::BuildKey(EnumKey::Of(PrefKeyDeclare::TeamCacheLevelCampain), {PrefArg(level)}), "");
}
void PrefsMgr::SaveTeamLevelCampain(std::string_view json, int level) {
    // Replaces any text cached earlier for this level; the key must be built exactly as in the
    // reader above, or the cache would never be found.
    Store().SetString(
        PrefConfig::BuildKey(EnumKey::Of(PrefKeyDeclare::TeamCacheLevelCampain), {PrefArg(level)}), json);
}

}  // namespace TalvexFramework
