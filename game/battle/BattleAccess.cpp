/*
 * Routes the battle's requests to managers that are either installed in a static BattleServices or
 * taken from GameMgr::instance. The pointer is looked up on each call, so a newly installed
 * service takes effect at once. Character records and parsed skill parameters are cached beside
 * it, each cache remembering which data manager filled it. An installed event hub also acts as a
 * switch: timers then run on the current World's scheduler, and sounds and the root's analytics
 * are left out.
 */
#include "battle/BattleAccess.h"

#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "battle/GamePlayMgr.h"
#include "core/GameEvents.h"
#include "core/GameMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "services/AnalyticsLogMgr.h"
#include "assets/AssetLoaders.h"
#include "audio/AudioMgr.h"
#include "ui/framework/PopupMgr.h"
#include "assets/PrefabsMgr.h"
#include "pool/SimplePool.h"

namespace Morrowfen::battle {

using namespace TalvexFramework;

namespace {

// A function-local static is built on first use, so static initialisation order in other files
// does not matter.
BattleServices& Slot() {
    static BattleServices s;
    return s;
}

GameMgr* Root() { return GameMgr::instance; }

GameDataMgr* Data() {
    if (Slot().data) return Slot().data;
    return Root() ? Root()->gameDataMgr.get() : nullptr;
}

PrefabsMgr* Prefabs() {
    if (Slot().prefabs) return Slot().prefabs;
    return Root() ? Root()->prefabMgr.get() : nullptr;
}

// Skill parameters parsed once per data set: the data never changes during a run, and a hit reads
// several of them.
struct SkillCache {
    // The manager the entries came from; SkillPara starts an empty cache when the current one
    // differs.
    const GameDataMgr* source = nullptr;
    std::array<std::array<std::optional<float>, 5>, EnumCount<SkillType>()> paras{};
    // Separate from paras, so a skill without data or with bad cells is looked up and warned about
    // only once.
    std::array<bool, EnumCount<SkillType>()> loaded{};
};
SkillCache& Skills() {
    static SkillCache c;
    return c;
}

std::optional<float> ParseNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b == e) return std::nullopt;
    const char* first = text.data() + b;
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (*first == '+') ++first;
    float v = 0.f;
    auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
    // The whole trimmed text must be consumed: " 1.5 " gives 1.5, while "1.5s" stops at the s and
    // gives no value.
    if (ec != std::errc() || ptr != text.data() + e) return std::nullopt;
    return v;
}

struct CharacterCache {
    const GameDataMgr* source = nullptr;
    std::array<std::optional<ModelDataCharacter>, EnumCount<CharacterID>()> rows{};
};
CharacterCache& Characters() {
    static CharacterCache c;
    return c;
}

// For callers that have no sensible fallback; SkillPara uses Data() directly because it can return
// its fallback instead.
GameDataMgr& RequireData() {
    GameDataMgr* data = Data();
    if (!data) throw std::logic_error("battle: no game data loaded");
    return *data;
}

}  // namespace

void SetServices(const BattleServices& services) {
    Slot() = services;
    // The caches compare only the manager's address, which would not reveal new contents behind
    // the same pointer.
    ClearDataCache();
}

BattleServices& Services() { return Slot(); }

void ClearDataCache() {
    Skills() = SkillCache{};
    Characters() = CharacterCache{};
}

GameEvents* Events() {
    if (Slot().events) return Slot().events;
    return Root() ? Root()->gameEvents.get() : nullptr;
}

GamePlayMgr* Gameplay() {
    if (Slot().gameplay) return Slot().gameplay;
    return Root() ? Root()->gameplayMgr : nullptr;
}

// The reference points into the cache, so do not hold it across ClearDataCache, SetServices or a
// change of data manager. It throws std::logic_error when there is no data manager.
const ModelDataCharacter& CharacterData(CharacterID id) {
    GameDataMgr& data = RequireData();
    auto& cache = Characters();
    if (cache.source != &data) {
        cache = CharacterCache{};
        cache.source = &data;
    }
    // The index is dereferenced unchecked, so id must be one of the enum's listed values.
    auto& row = cache.rows[*EnumIndex(id)];
    if (!row) row = data.dataCharacterMgr->GetDetailDataCharacter(id);
    return *row;
}

BaseDataCharacter BaseData(CharacterID id, int level) {
    return RequireData().dataCharacterMgr->GetBaseDataCharacter(id, level);
}

float HealthUser(int playerLevel) {
    return static_cast<float>(RequireData().dataCharacterMgr->GetHealthUser(playerLevel));
}

float SkillPara(SkillType skill, int index, float fallback) {
    if (index < 1 || index > 5) return fallback;
    GameDataMgr* data = Data();
    if (!data) return fallback;
    auto& cache = Skills();
    if (cache.source != data) {
        cache = SkillCache{};
        cache.source = data;
    }
    const size_t i = *EnumIndex(skill);
    if (!cache.loaded[i]) {
        cache.loaded[i] = true;
        auto it = data->dictSkillData.find(skill);
        if (it != data->dictSkillData.end()) {
            const SkillData& s = it->second;
            const std::string* texts[5] = {&s.para1, &s.para2, &s.para3, &s.para4, &s.para5};
            for (int k = 0; k < 5; ++k) {
                cache.paras[i][k] = ParseNumber(*texts[k]);
                // An empty cell is a normal absence and stays silent; only text that fails to
                // parse is logged.
                if (!texts[k]->empty() && !cache.paras[i][k])
                    engine::LogWarning("skill " + std::string(EnumName(skill)) + " para" + std::to_string(k + 1) +
                                       " is not a number: \"" + *texts[k] + "\"");
            }
        }
    }
    // Callers count from 1 and the array from 0, so index 2 reads paras[i][1], the number from
    // para2.
    const auto& v = cache.paras[i][index - 1];
    return v ? *v : fallback;
}

const engine::Node* Prefab(PrefabName name) {
    PrefabsMgr* p = Prefabs();
    return p ? p->GetPrefab(name) : nullptr;
}

const engine::Node* Prefab(CharacterID id) {
    PrefabsMgr* p = Prefabs();
    return p ? p->GetPrefab(id) : nullptr;
}

const engine::Node* PrefabByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    try {
        // Loading errors end here as a log entry and null, which Spawn passes on as null, so a
        // missing effect does not interrupt a hit.
        return AssetLoaders::LoadPrefab(std::string(path));
    } catch (const std::exception& e) {
        engine::LogError(std::string("battle: ") + e.what());
        return nullptr;
    }
}

engine::Node* Spawn(const engine::Node* tpl, const glm::vec3& position, const glm::quat& rotation) {
    if (!tpl) return nullptr;
    return SimplePool::Spawn(tpl, position, rotation);
}

void Despawn(engine::Node* node) {
    if (node) SimplePool::Despawn(node, false);
}

namespace {
// Both parameters are taken by value because the coroutine frame must own them after the caller
// has returned; a reference would dangle at the resume.
engine::Routine DelayGame(float seconds, std::function<void()> fn) {
    co_await engine::Seconds(seconds);
    fn();
}
engine::Routine DelayReal(float seconds, std::function<void()> fn) {
    co_await engine::RealSeconds(seconds);
    fn();
}
}  // namespace

engine::RoutineHandle DelayGameTime(float seconds, std::function<void()> fn) {
    // With an installed hub the timer goes to the World's scheduler even if a root exists.
    if (Root() && !Slot().events) return Root()->DelayActionUseCoroutine(seconds, std::move(fn));
    return engine::World::Current().scheduler().Start(DelayGame(seconds, std::move(fn)));
}

void DelayRealTime(float seconds, std::function<void()> fn) {
    if (Root() && !Slot().events) {
        Root()->DelayAction(seconds, std::move(fn));
        return;
    }
    engine::World::Current().scheduler().Start(DelayReal(seconds, std::move(fn)));
}

void PlaySound(SoundID id, bool ignoreDuplicate) {
    if (Root() && Root()->audioMgr && !Slot().events) Root()->audioMgr->PlaySound(id, ignoreDuplicate);
}

void ShowPopup(UIName name, CanvasType canvas) {
    if (Root() && Root()->popupMgr) Root()->popupMgr->ShowPopup(name, canvas);
}

void LogAnalytics(std::string_view eventName, std::string_view param, int value) {
    // An installed callback takes precedence and ends the call, so an event is not reported twice.
    if (Slot().analytics) {
        Slot().analytics(eventName, param, value);
        return;
    }
    // A battle of the game itself (not a simulator's, which brings its own hub) reports to the
    // analytics service.
    if (Root() && !Slot().events) AnalyticsLogMgr::FireBaseLogEvent(eventName, {{std::string(param), value}});
}

void FillPlayerEnergy(int targetEnergy) {
    // Without an installed callback the request is dropped.
    if (Slot().fillPlayerEnergy) Slot().fillPlayerEnergy(targetEnergy);
}

}  // namespace Morrowfen::battle
