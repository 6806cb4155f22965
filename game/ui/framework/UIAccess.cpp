/*
 * Resolves each manager at the moment of the call: first the one installed in the shared
 * UIServices, then the root's. Nothing is cached here, so installing or clearing a service takes
 * effect on the next call. Required managers throw when absent, while the scene-bound ones answer
 * null. The timers use the root alone and the advert helpers go through the same accessors.
 */
#include "ui/framework/UIAccess.h"

#include <stdexcept>
#include <string>

#include "audio/AudioMgr.h"
#include "core/GameMgr.h"
#include "services/AdsMgr.h"
#include "services/IAPMgr.h"
#include "ui/framework/PopupMgr.h"

namespace TalvexFramework::ui {

namespace {

GameMgr* Root() { return GameMgr::instance; }

// The installed manager wins even when the root has one, which lets a test replace a single
// service.
template <class T>
T& Need(T* installed, T* fromRoot, const char* what) {
    if (installed) return *installed;
    if (fromRoot) return *fromRoot;
    throw std::logic_error(std::string("screens: no ") + what + " (no root and none installed)");
}

}  // namespace

// Created on first use and shared by the whole program, so whatever a test installs stays until it
// is cleared.
UIServices& Services() {
    static UIServices s;
    return s;
}

// Generates one accessor per manager. The root is tested before its member is read, so a missing
// root ends in Need's exception, and #Type puts the class name in the message.
#define MORROWFEN_UI_ACCESS(Fn, member, Type, rootMember)                                        \
    Type& Fn() {                                                                                \
        return Need<Type>(Services().member, Root() ? Root()->rootMember.get() : nullptr, #Type); \
    }
MORROWFEN_UI_ACCESS(Events, events, GameEvents, gameEvents)
MORROWFEN_UI_ACCESS(Popups, popups, PopupMgr, popupMgr)
MORROWFEN_UI_ACCESS(Scenes, scenes, SceneMgr, sceneMgr)
MORROWFEN_UI_ACCESS(Data, data, GameDataMgr, gameDataMgr)
MORROWFEN_UI_ACCESS(Ads, ads, AdsMgr, adsMgr)
MORROWFEN_UI_ACCESS(Audio, audio, AudioMgr, audioMgr)
MORROWFEN_UI_ACCESS(Registry, registry, UIMgr, uiMgr)
MORROWFEN_UI_ACCESS(Sprites, sprites, SpriteMgr, spriteMgr)
MORROWFEN_UI_ACCESS(Materials, materials, MaterialMgr, materialMgr)
MORROWFEN_UI_ACCESS(Prefabs, prefabs, PrefabsMgr, prefabMgr)
MORROWFEN_UI_ACCESS(Store, store, IAPMgr, iAPMgr)
#undef MORROWFEN_UI_ACCESS

GamePlayMgr* Gameplay() { return Services().gameplay ? Services().gameplay : (Root() ? Root()->gameplayMgr : nullptr); }
engine::Node* CampainMap() {
    return Services().campainMap ? Services().campainMap : (Root() ? Root()->campainMap : nullptr);
}
HomeMgr* Home() { return Services().home ? Services().home : (Root() ? Root()->homeMgr.Get() : nullptr); }
engine::Camera* MainCamera() { return Services().camera ? Services().camera : (Root() ? Root()->mainCamera : nullptr); }

// Timers have no installable replacement: without a root this throws, even if services are
// installed.
void DelayRealTime(float seconds, std::function<void()> fn) {
    if (!Root()) throw std::logic_error("screens: no root for a delayed action");
    Root()->DelayAction(seconds, std::move(fn));
}

engine::RoutineHandle DelayGameTime(float seconds, std::function<void()> fn) {
    if (!Root()) throw std::logic_error("screens: no root for a delayed action");
    return Root()->DelayActionUseCoroutine(seconds, std::move(fn));
}

// Looks the manager up itself instead of calling Audio(), so a missing one means silence and not
// an exception.
void PlaySound(SoundID id, bool ignoreDuplicate) {
    AudioMgr* audio = Services().audio ? Services().audio : (Root() ? Root()->audioMgr.get() : nullptr);
    if (audio) audio->PlaySound(id, ignoreDuplicate);
}

// When no video is loaded, `reward` is dropped without being called and only the message appears.
void ShowRewardedVideo(std::function<void()> reward, const std::string& notAvailable) {
    if (!Ads().CheckAdsLoaded(AdsNetwork::Admob, AdsType::RewardVideo, AdditionAdsType::General)) {
        Popups().ShowPopupText(notAvailable, CanvasType::CanvasPopupGeneral);
        return;
    }
    Ads().ShowAds(AdsNetwork::Admob, AdsType::RewardVideo, AdditionAdsType::General, std::move(reward), {});
}

// Needs no readiness check or callbacks, since nothing in the game waits on its outcome here.
void ShowInterstitial() { Ads().ShowAds(AdsNetwork::Admob, AdsType::Interstitial, AdditionAdsType::General, {}, {}); }

}  // namespace TalvexFramework::ui
