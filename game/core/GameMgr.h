// The root of the running game: one object for the whole process, reached as GameMgr::instance.
// It creates every manager in a fixed order at start-up, runs the loading phase, and offers the
// timing services the rest of the game uses (delayed actions, a stepped countdown).
//
//   GameMgr::instance->DelayAction(3.f, [] { ... });               // wall-clock, not cancellable
//   auto h = GameMgr::instance->DelayActionUseCoroutine(1.f, f);    // game time, h.Stop() cancels
//   GameMgr::instance->ieCountDown(300, 1, onStep, onDone);         // reports 299 ... 0, then done
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "data/DataText.h"
#include "engine/scene/World.h"

namespace engine {
class Camera;
class IReachability;
class Node;
}  // namespace engine

class GamePlayMgr;

namespace TalvexFramework {

class AdsMgr;
class AudioMgr;
class GameDataMgr;
class GameEvents;
class GeneralVariables;
class HomeMgr;
class IAPMgr;
class MaterialMgr;
class PopupMgr;
class PrefabsMgr;
class RemoteConfigMgr;
class SceneMgr;
class ServerMgr;
class SpriteMgr;
class TutorialMgr;
class UIMgr;

// What the root is built with: the scene's camera, the network test and where the data tables come
// from. Empty members fall back to the scene's main camera (one at the home pose is made when the
// scene has none), the desktop network test and the shipped tables.
// Registers every component type the game's templates name (once; later calls do nothing new).
// The root calls it before any manager loads a template; tools that build templates call it too.
void RegisterPrefabTypes();

struct GameMgrSetup {
    engine::Camera* mainCamera = nullptr;
    engine::IReachability* reachability = nullptr;
    DataTextSource dataSource;
};

class GameMgr : public engine::Component {
public:
    static inline GameMgr* instance = nullptr;

    // A root node named "GameMgr" carrying the root; start-up runs at once.
    static GameMgr* Create(const GameMgrSetup& setup = {});

    explicit GameMgr(const GameMgrSetup& setup = {});
    ~GameMgr() override;
    // The root is one of a kind: it is never copied.
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }
    const char* TypeName() const override { return "GameMgr"; }

    // --- managers, created at start-up in this order ---
    std::unique_ptr<GeneralVariables> generalVariables;
    std::unique_ptr<PopupMgr> popupMgr;
    std::unique_ptr<AudioMgr> audioMgr;
    std::unique_ptr<IAPMgr> iAPMgr;
    std::unique_ptr<GameDataMgr> gameDataMgr;
    std::unique_ptr<PrefabsMgr> prefabMgr;
    std::unique_ptr<SceneMgr> sceneMgr;
    std::unique_ptr<GameEvents> gameEvents;
    std::unique_ptr<AdsMgr> adsMgr;
    std::unique_ptr<TutorialMgr> tutorialMgr;
    std::unique_ptr<UIMgr> uiMgr;
    std::unique_ptr<ServerMgr> serverMgr;
    std::unique_ptr<RemoteConfigMgr> remoteConfigMgr;
    std::unique_ptr<SpriteMgr> spriteMgr;
    std::unique_ptr<MaterialMgr> materialMgr;

    // --- attached from the scene ---
    GamePlayMgr* gameplayMgr = nullptr;
    // Held weakly: the home object goes before the screens that reach it while the world is torn
    // down (the settings tab hides its avatar as it goes).
    engine::Weak<HomeMgr> homeMgr;
    engine::Camera* mainCamera = nullptr;
    engine::Node* campainMap = nullptr;

    // Pending-load flag: 1 during loading, 0 after. Writing 0 runs the end of loading.
    int ReportLoadAsyncDone() const { return _totalLoadAsync; }
    void SetReportLoadAsyncDone(int value);
    // True once the loading phase has ended and the home scene was entered for the first time.
    bool HomeEntered() const { return homeEntered_; }

    // Runs `callback` once after `timedelay` seconds of wall-clock time, on the main thread; the
    // time scale does not hold it and it cannot be cancelled.
    void DelayAction(float timedelay, std::function<void()> callback);
    // Runs `callback` once after `timedelay` seconds of game time (held while the time scale is 0).
    engine::RoutineHandle DelayActionUseCoroutine(float timedelay, std::function<void()> callback);
    // A countdown on the root: remaining = interval; while remaining > 0 it subtracts deltatime,
    // waits deltatime seconds of game time and reports the remaining time; then callbackDone. An
    // interval <= 0 calls only callbackDone, at once. Either callback may be empty.
    engine::RoutineHandle ieCountDown(float interval, float deltatime, std::function<void(float)> callbackStep,
                                      std::function<void()> callbackDone);

    // Screen set-up: 90 frames per second and a render width of at most 1080 pixels, full screen.
    void Setresolution(float percentDefResolution);
    // World size seen by the camera: StaticVariable::screenHeight/screenWidth.
    void SetGameConfig();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void AttachCamera();
    void CreateManagers();
    void OnLoadingDone();
    void SeedFirstPlay();
    void StartTutorial();
    engine::Routine ieCheckInitIAP_ADS_REMOTE();
    engine::Routine ieEnterGame();
    // Rasterises the battles' art and prepares the screens shown first a few parts a frame from the
    // loading cover on (see BattleSprites and engine/ui/ScreenWarmup).
    engine::Routine ieWarmUpBattleArt();
    static void CommitSettings();

    int _totalLoadAsync = 0;
    bool homeEntered_ = false;
    engine::IReachability* reachability_ = nullptr;
    std::unique_ptr<engine::IReachability> ownReachability_;  // the desktop's, when none was given
    DataTextSource dataSource_;
    engine::World::SystemId commitSystem_ = 0;
    engine::World::SystemId screenSystem_ = 0;
    uint64_t screenVersion_ = 0;
};

}  // namespace TalvexFramework
