#include "core/GameMgr.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/GeneralVariables.h"
#include "core/SceneMgr.h"
#include "core/ServerConfig.h"
#include "core/StaticVariable.h"
#include "core/TimeMgr.h"
#include "core/TutorialMgr.h"
#include "battle/BattleComponents.h"
#include "battle/BattleSprites.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/render/SpriteWarmup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenWarmup.h"
#include "core/UIConfig.h"
#include "data/DataCharacterMgr.h"
#include "ui/shop/PopupPackOffer.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"
#include "persistence/PrefsMgr.h"
#include "services/AdsMgr.h"
#include "services/IAPMgr.h"
#include "services/RemoteConfigMgr.h"
#include "services/ServerMgr.h"
#include "services/ServiceReachability.h"
#include "audio/AudioMgr.h"
#include "pool/FrameworkComponents.h"
#include "effects/MyParticle.h"
#include "effects/MySpawnParticle.h"
#include "assets/MaterialMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "engine/ui/RectTransform.h"
#include "ui/tutorial/UITutorial.h"
#include "ui/home/map/CampainMapController.h"
#include "assets/PrefabsMgr.h"
#include "assets/AssetLoaders.h"
#include "assets/SpriteMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/ScreenComponents.h"

namespace TalvexFramework {

namespace {

void Progress(const std::string& line) { engine::LogInfo("startup: " + line); }

// Halves go to the even neighbour, as every displayed or derived integer of the game.
int NearestEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Owned by the world, not the root: nothing but its own end stops it.
engine::Routine ieDelayRealtime(float seconds, std::function<void()> callback) {
    co_await engine::RealSeconds(seconds);
    if (callback) callback();
}

engine::Routine ieDelayGameTime(float seconds, std::function<void()> callback) {
    co_await engine::Seconds(seconds);
    if (callback) callback();
}

engine::Routine ieCountDownSteps(float interval, float deltatime, std::function<void(float)> callbackStep,
                                 std::function<void()> callbackDone) {
    float remaining = interval;
    while (remaining > 0.f) {
        remaining -= deltatime;
        co_await engine::Seconds(deltatime);
        if (callbackStep) callbackStep(remaining);
    }
    if (callbackDone) callbackDone();
}

}  // namespace

void RegisterPrefabTypes() {
    engine::RegisterAnimComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterParticleComponents();
    engine::RegisterUiComponents();
    RegisterFrameworkComponents();
    MyParticle::RegisterPrefabType();
    MySpawnParticle::RegisterPrefabType();
    Morrowfen::battle::RegisterBattleComponents();
    RegisterScreenComponents();
}

GameMgr* GameMgr::Create(const GameMgrSetup& setup) {
    engine::Node* node = engine::Node::Create("GameMgr");
    try {
        return node->AddComponent<GameMgr>(setup);
    } catch (...) {
        // A start-up that failed (broken tables) leaves no half-built root behind.
        engine::World::Current().DestroyImmediate(node);
        throw;
    }
}

GameMgr::GameMgr(const GameMgrSetup& setup)
    : mainCamera(setup.mainCamera),
      reachability_(setup.reachability),
      dataSource_(setup.dataSource ? setup.dataSource : DataTextSource(LoadDataText)) {
    if (!reachability_) {
        // The desktop's adverts are always the house adverts; the store is local unless one was
        // installed: with both local the services start without waiting for a network.
        ownReachability_ = std::make_unique<ServiceReachability>(engine::IReachability::Default(),
                                                                 [this] { return iAPMgr && iAPMgr->IsStoreLocal(); });
        reachability_ = ownReachability_.get();
    }
}

void GameMgr::AttachCamera() {
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (mainCamera) return;
    // A scene without a camera (headless runs, tests) gets the single orthographic camera at the
    // home pose.
    engine::Node* node = engine::Node::Create("Main Camera");
    node->SetPosition(GameConfig::CamPosHome);
    node->SetEulerAngles(GameConfig::CamRotHome);
    mainCamera = node->AddComponent<engine::Camera>();
    mainCamera->orthographicSize = 9.f;
}

GameMgr::~GameMgr() = default;

void GameMgr::Awake() {
    // The root lives as long as the world: there is no scene change that could take it away.
    instance = this;
    TimeMgr::SetCountDownRunner([this](float interval, float step, std::function<void(float)> onStep,
                                       std::function<void()> onDone) {
        return ieCountDown(interval, step, std::move(onStep), std::move(onDone));
    });
    RegisterPrefabTypes();
    AttachCamera();
    Progress("root ready");

    // Profile writes of a frame reach the disk together at its end.
    commitSystem_ = engine::World::Current().AddSystem(engine::Phase::EndOfFrame, &GameMgr::CommitSettings);
    // A window resized or switched to full screen reframes the world before anything is posed for it.
    screenSystem_ = engine::World::Current().AddSystem(engine::Phase::Input, [this] {
        if (engine::Screen::version() == screenVersion_) return;
        screenVersion_ = engine::Screen::version();
        if (mainCamera && sceneMgr) sceneMgr->OnScreenChanged();
    });

    CreateManagers();
    remoteConfigMgr->LoadDefaultConfig();
    Progress("default remote configuration loaded");
    // The operator's files replace the defaults only when a configuration host is set.
    if (!ServerConfig::ConfigHost().empty()) {
        remoteConfigMgr->UpdateConfig();
        Progress("remote configuration requested");
    }

    TimeMgr::markTimeEnterGame = static_cast<float>(engine::Time::realtimeSinceStartup());
    Setresolution(1.f);

    StartCoroutine(ieCheckInitIAP_ADS_REMOTE());
    Progress("service check started");

    SetReportLoadAsyncDone(1);
    PrefsMgr::AddValue<int>(EnumKey::Of(PrefKeyDeclare::SessionPlay), 1);
    Progress("launch " + std::to_string(PrefsMgr::GetValue<int>(EnumKey::Of(PrefKeyDeclare::SessionPlay))));

    SetGameConfig();
    char size[64];
    std::snprintf(size, sizeof size, "world size %.2f x %.2f", StaticVariable::screenWidth, StaticVariable::screenHeight);
    Progress(size);
    screenVersion_ = engine::Screen::version();
    // The campaign map of the home state, framed for the screen just measured; the home screen's
    // map tab switches it on and off.
    if (!campainMap) campainMap = engine::World::Instantiate(*AssetLoaders::LoadPrefab("Scene/CampainMap"));
    StartCoroutine(ieEnterGame());
    StartCoroutine(ieWarmUpBattleArt());
    Progress("loading");
}

void GameMgr::CreateManagers() {
    generalVariables = std::make_unique<GeneralVariables>(this);
    Progress("created GeneralVariables");
    popupMgr = std::make_unique<PopupMgr>(this);
    Progress("created PopupMgr");
    audioMgr = std::make_unique<AudioMgr>(this);
    Progress("created AudioMgr");
    iAPMgr = std::make_unique<IAPMgr>(this);
    Progress("created IAPMgr");
    // Every table is read now, at once; a data fault stops the start-up with the faults listed.
    gameDataMgr = std::make_unique<GameDataMgr>(this);
    gameDataMgr->LoadData(dataSource_);
    StaticVariable::MaxLevelCampainFixed = gameDataMgr->MaxLevelCampainFixed();
    StaticVariable::maxLevelCampain = gameDataMgr->MaxLevelCampain();
    Progress("created GameDataMgr");
    prefabMgr = std::make_unique<PrefabsMgr>(this);
    Progress("created PrefabsMgr");
    sceneMgr = std::make_unique<SceneMgr>(this);
    Progress("created SceneMgr");
    gameEvents = std::make_unique<GameEvents>(this);
    PrefsMgr::SetEvents(gameEvents.get());
    Progress("created GameEvents");
    adsMgr = std::make_unique<AdsMgr>(this);
    Progress("created AdsMgr");
    tutorialMgr = std::make_unique<TutorialMgr>(this);
    Progress("created TutorialMgr");
    uiMgr = std::make_unique<UIMgr>(this);
    Progress("created UIMgr");
    serverMgr = std::make_unique<ServerMgr>(this);
    Progress("created ServerMgr");
    remoteConfigMgr = std::make_unique<RemoteConfigMgr>(this);
    Progress("created RemoteConfigMgr");
    spriteMgr = std::make_unique<SpriteMgr>(this);
    Progress("created SpriteMgr");
    materialMgr = std::make_unique<MaterialMgr>(this);
    Progress("created MaterialMgr");
}

engine::Routine GameMgr::ieEnterGame() {
    co_await engine::Seconds(GameConfig::DelayEnterGame);
    SetReportLoadAsyncDone(0);
}

namespace {
// The first start's cards, and its first team.
constexpr CharacterID kStarters[] = {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot};

struct WarmScreen {
    UIName name;
    CanvasType layer;
};
// The screens prepared under the loading cover, in this order: first those shown as it lifts (the
// home frame with the pack offer or, at the first start, the team screen of the tutorial's battle
// with its pointer) and the HUD, shown as a battle is entered; then the screens a player opens next.
std::vector<WarmScreen> ScreensToWarm(bool firstStart) {
    std::vector<WarmScreen> screens{{UIName::UIHome, CanvasType::CanvasPopupHome}};
    if (firstStart)
        screens.insert(screens.end(), {{UIName::UIEnterBattle, CanvasType::CanvasPopupHome},
                                       {UIName::UITutorial, CanvasType::CanvasPopupGeneral}});
    else
        screens.push_back({UIName::PopupPackOffer, CanvasType::CanvasPopupHome});
    screens.insert(screens.end(), {{UIName::UIGameplay, CanvasType::CanvasGameplay},
                                   {UIName::PopupVictory, CanvasType::CanvasPopupGameplay},
                                   {UIName::PopupFailed, CanvasType::CanvasPopupGameplay},
                                   {UIName::PopupPause, CanvasType::CanvasPopupGameplay}});
    if (!firstStart) screens.push_back({UIName::UIEnterBattle, CanvasType::CanvasPopupHome});
    return screens;
}

// The parts of the screens shown as the cover lifts that their code scales as they show, by name
// in their templates, with the scales it takes them through: the pack offer's pop-in, the team
// screen's sides, cards and "VS", the selected home tab and the header values that jump. (The few
// frames of an OutBack overshoot are made as they come: every step prepared takes room in the
// screens' atlas page.)
struct WarmSweep {
    UIName screen;
    const char* part;
    float from, to;
};
constexpr WarmSweep kSweeps[] = {{UIName::PopupPackOffer, "contain", Morrowfen::PopupPackOffer::kPopFrom, 1.f},
                                 {UIName::UIEnterBattle, "vs", 0.2f, 1.f},
                                 {UIName::UIEnterBattle, "playerSide", 0.92f, 1.f},
                                 {UIName::UIEnterBattle, "opponentSide", 0.92f, 1.f},
                                 {UIName::UIEnterBattle, "card*", 0.86f, 1.f},
                                 {UIName::UIHome, "content", 1.f, 1.18f},
                                 {UIName::UIHome, "expBar", 1.f, 1.12f},
                                 {UIName::UIHome, "level", 1.f, 1.12f},
                                 {UIName::UIHome, "gold", 1.f, 1.12f},
                                 {UIName::UIHome, "gem", 1.f, 1.12f},
                                 {UIName::UIHome, "arena", 1.f, 1.12f}};

// Every node named `name` in the tree of `n` (the five tabs each have a "content"); a name ending
// in '*' stands for every name that starts with what comes before it.
void FindAll(const engine::Node& n, std::string_view name, std::vector<const engine::Node*>& out) {
    const bool prefix = !name.empty() && name.back() == '*';
    if (prefix ? std::string_view(n.name()).starts_with(name.substr(0, name.size() - 1)) : n.name() == name) out.push_back(&n);
    for (size_t i = 0; i < n.childCount(); ++i) FindAll(*n.GetChild(i), name, out);
}

// Queues the images and texts of a screen as it will first show in its layer (the battle HUD with
// its portraits); nothing when the template or the layer is missing (its show reports that).
void QueueScreenWarmup(engine::SpriteWarmupQueue& queue, const WarmScreen& screen, PopupMgr& popups, const GameDataMgr& data) {
    const engine::Node* layer = popups.Layer(screen.layer);
    const engine::Canvas* canvas = layer ? layer->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    const engine::Node* tpl = nullptr;
    try {
        tpl = AssetLoaders::LoadPrefab(std::string(UIConfig::UIPrefabPath[screen.name]));
    } catch (const std::exception&) {
        return;
    }
    // The player's team; at the first start the profile is seeded as the cover lifts, with the
    // starters as the team.
    const auto current = PrefsMgr::GetCurrentTeam();
    std::vector<CharacterID> team(current.begin(), current.end());
    if (PrefsMgr::IsFirstPlay()) team.assign(std::begin(kStarters), std::end(kStarters));
    if (screen.name == UIName::UIGameplay) {
        Morrowfen::battle::QueueBattleHudWarmup(queue, *tpl, *canvas, *data.dataCharacterMgr, team);
        return;
    }
    std::vector<engine::ScaleSweep> sweeps;
    for (const WarmSweep& sweep : kSweeps) {
        if (sweep.screen != screen.name) continue;
        std::vector<const engine::Node*> parts;
        FindAll(*tpl, sweep.part, parts);
        for (const engine::Node* part : parts) sweeps.push_back({part, sweep.from, sweep.to});
    }
    // The team screen's card boxes show the player's team and, most often, the next level's.
    std::vector<engine::ImageSprites> shown;
    if (screen.name == UIName::UIEnterBattle) {
        std::vector<CharacterID> faces = team;
        // A hand-made level's opponent is read from its table; later ones are drawn (and kept)
        // when the level is opened, which the warm-up must not do ahead of the game.
        const int next = PrefsMgr::LevelCampain();
        if (next >= 0 && next < data.MaxLevelCampainFixed())
            for (const auto& slot : data.GetTeamLevelCampain(next).slots) faces.push_back(slot.charID);
        shown = Morrowfen::battle::CardFaces(*data.dataCharacterMgr, faces);
    }
    engine::QueueScreenWarmup(queue, *tpl, *canvas, sweeps, shown);
}
}  // namespace

engine::Routine GameMgr::ieWarmUpBattleArt() {
    // A few parts a frame keep the cover's (and later the home screen's) frames smooth; the whole
    // roster takes well under the cover's time. A screen's parts are small rasters and glyphs, so
    // more of them go in a frame than of the world's (characters, whole maps).
    constexpr size_t kPartsPerFrame = 3, kScreenPartsPerFrame = 8;
    sceneMgr->EnsureSceneObjects();
    engine::SpriteWarmupQueue queue, screens;
    Morrowfen::battle::QueueBattleWarmup(queue, gameplayMgr, StaticVariable::screenWidth, StaticVariable::screenHeight);
    // The start's flags are read before the cover lifts, when the first start's profile is seeded.
    const std::vector<WarmScreen> toWarm = ScreensToWarm(PrefsMgr::IsFirstPlay());
    size_t nextScreen = 0;
    while (nextScreen < toWarm.size() || queue.pending() > 0 || screens.pending() > 0) {
        // One screen template read a frame: reading one is a frame's work of its own.
        if (nextScreen < toWarm.size()) QueueScreenWarmup(screens, toWarm[nextScreen++], *popupMgr, *gameDataMgr);
        queue.Step(kPartsPerFrame);
        screens.Step(kScreenPartsPerFrame);
        co_await engine::NextFrame();
    }
}

void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    if (value == 0) OnLoadingDone();
}

void GameMgr::OnLoadingDone() {
    if (popupMgr->ObjectLoading) popupMgr->ObjectLoading->SetActive(false);
    Progress("loading done");
    engine::Node* offer = nullptr;
    if (PrefsMgr::IsFirstPlay()) {
        SeedFirstPlay();
    } else {
        offer = popupMgr->ShowPopup(UIName::PopupPackOffer, CanvasType::CanvasPopupHome);
        Progress("pack offer shown");
    }
    sceneMgr->LoadSceneHome();
    // The home frame was shown in the offer's layer after it: the offer goes back on top, where
    // the player can see and tap it.
    if (offer && offer->activeInHierarchy()) offer->SetAsLastSibling();
    homeEntered_ = true;
    Progress("home scene entered");
    if (PrefsMgr::IsRunTutorial()) StartTutorial();
}

void GameMgr::SeedFirstPlay() {
    PrefsMgr::SetIsFirstPlay(false);
    PrefsMgr::SetLevelCampain(0);
    PrefsMgr::SetExpPlayer(0);
    const auto& starters = kStarters;
    for (CharacterID id : starters) PrefsMgr::SetCardCharacter(id, 1);
    for (int slot = 0; slot < 3; ++slot) PrefsMgr::SetTeam(0, slot, starters[slot]);
    PrefsMgr::SetGold(1000);
    Progress("first play: profile seeded");
}

void GameMgr::StartTutorial() {
    PrefsMgr::SetIsRunTutorial(false);
    StaticVariable::currentTutStep = TutorialStep::EnterBattle;
    // The first level's team screen, as a tap on it on the map opens it, with the overlay pointing
    // at its fight button.
    if (auto* map = campainMap ? campainMap->GetComponentInChildren<CampainMapController>(true) : nullptr) map->ClickLevel(0);
    Morrowfen::UIEnterBattle* teamScreen = uiMgr->uiEnterBattle;
    auto* overlay = popupMgr->Show<Morrowfen::UITutorial>(UIName::UITutorial, CanvasType::CanvasPopupGeneral);
    if (teamScreen && teamScreen->isShown() && overlay) overlay->ShowTut(teamScreen->GetRectBtFight()->node());
    Progress("tutorial started");
}

engine::Routine GameMgr::ieCheckInitIAP_ADS_REMOTE() {
    while (!reachability_->IsReachable()) co_await engine::NextFrame();
    if (!iAPMgr->IsInitialized()) iAPMgr->InitPurchase();
    adsMgr->InitAds(AdsNetwork::Admob);
    engine::LogInfo("services: network reachable, purchases and adverts initialised");
}

void GameMgr::DelayAction(float timedelay, std::function<void()> callback) {
    engine::World::Current().scheduler().Start(ieDelayRealtime(timedelay, std::move(callback)));
}

engine::RoutineHandle GameMgr::DelayActionUseCoroutine(float timedelay, std::function<void()> callback) {
    return StartCoroutine(ieDelayGameTime(timedelay, std::move(callback)));
}

engine::RoutineHandle GameMgr::ieCountDown(float interval, float deltatime, std::function<void(float)> callbackStep,
                                           std::function<void()> callbackDone) {
    return StartCoroutine(ieCountDownSteps(interval, deltatime, std::move(callbackStep), std::move(callbackDone)));
}

void GameMgr::Setresolution(float percentDefResolution) {
    engine::Application::SetTargetFrameRate(90);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    int newW, newH;
    if (w * percentDefResolution < 1080.f) {
        newW = NearestEven(w * percentDefResolution);
        newH = NearestEven(h * percentDefResolution);
    } else {
        newW = 1080;
        newH = NearestEven(h * 1080.f / w);
    }
    engine::Screen::SetResolution(newW, newH, true);
    engine::Screen::SetFullScreen(true);
    Progress("resolution " + std::to_string(newW) + "x" + std::to_string(newH) + " at 90 fps");
}

void GameMgr::SetGameConfig() {
    StaticVariable::screenHeight = 2.f * mainCamera->orthographicSize;
    StaticVariable::screenWidth = StaticVariable::screenHeight * static_cast<float>(engine::Screen::width()) /
                                  static_cast<float>(engine::Screen::height());
}

void GameMgr::CommitSettings() {
    auto& store = engine::SettingsStore::Default();
    if (!store.HasPendingWrites()) return;
    const bool alreadyTold = !store.SaveProblem().empty();
    if (store.Commit() || alreadyTold) return;
    // Saving has just stopped working (a full disk): the player hears of it once; the writes stay
    // pending and every frame tries again.
    if (instance && instance->popupMgr) instance->popupMgr->ShowPopupText(store.SaveProblem(), CanvasType::CanvasPopupGeneral);
}

void GameMgr::OnApplicationPause(bool paused) {
    if (paused) CommitSettings();
}

void GameMgr::OnApplicationQuit() { CommitSettings(); }

void GameMgr::OnDestroy() {
    CommitSettings();
    engine::World::Current().RemoveSystem(commitSystem_);
    engine::World::Current().RemoveSystem(screenSystem_);
    if (PrefsMgr::Events() == gameEvents.get()) PrefsMgr::SetEvents(nullptr);
    if (instance == this) {
        instance = nullptr;
        TimeMgr::SetCountDownRunner({});
    }
}

}  // namespace TalvexFramework
