/*
 * Shows, hides and preloads screens. The constructor resolves the five layer nodes and gives each
 * screen name a table entry holding only a path; a show then loads the template into that entry,
 * spawns an instance from the pool, checks its screen component and moves it into a layer. The
 * loaded template pointer is also the key by which the pool is asked for the last active instance,
 * so hiding and querying work only once the entry is filled. The preload routes fill the same
 * entries ahead of time.
 */
#include "ui/framework/PopupMgr.h"

#include <exception>
#include <utility>

#include "assets/AssetLoaders.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "core/UIConfig.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "pool/SimplePool.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/PopupText.h"
#include "ui/framework/UIAccess.h"

namespace TalvexFramework {

namespace {

// Paired by index with the array of layer pointers in LoadCanvas, so both must keep the same
// order: entry 1, CanvasPopupHome, fills trCanvasPopupHome.
constexpr const char* kLayerNames[] = {"CanvasHome", "CanvasPopupHome", "CanvasGameplay", "CanvasPopupGameplay",
                                       "CanvasPopupGeneral"};
constexpr const char* kLayersTemplate = "Scene/Canvases";
constexpr float TIME_HIDE_POPUP_TEXT = 3.0f;

// Layers where ShowPopup moves the shown screen behind its siblings in order, as the last child;
// screens in the two main layers are not reordered.
bool IsPopupLayer(CanvasType t) {
    return t == CanvasType::CanvasPopupHome || t == CanvasType::CanvasPopupGameplay || t == CanvasType::CanvasPopupGeneral;
}

// Stretches the element over its parent: anchors at the parent's corners with zero offsets give a
// box equal to the parent's, so an 800 by 600 parent gives 800 by 600. The offsets are measured
// from the anchors and are therefore set after them. A node without a RectTransform only has its
// scale reset.
void FillParent(engine::Node* n, bool withPosition) {
    n->SetLocalScale(glm::vec3(1.f));
    if (auto* rt = n->GetComponent<engine::RectTransform>()) {
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        if (withPosition) rt->SetAnchoredPosition3D(glm::vec3(0.f));
        rt->SetOffsetMin({0.f, 0.f});
        rt->SetOffsetMax({0.f, 0.f});
    }
}

// Moves a screen into its layer. Its elements keep their places relative to their anchors: the
// root's box changes size with the new parent, and edge-anchored elements must follow the edges.
void Reparent(engine::Node* n, engine::Node* layer) {
    if (auto* rt = n->GetComponent<engine::RectTransform>())
        rt->KeepingPositions([&] { n->SetParent(layer, true); });
    else
        n->SetParent(layer, true);
}

// Looks among the world's root nodes first, then anywhere below the "Canvases" root, so layers are
// found whether they stand alone in a scene or came from the layers template. Null when neither
// has the name.
engine::Node* FindInWorld(std::string_view name) {
    auto& world = engine::World::Current();
    if (engine::Node* n = world.FindRoot(name)) return n;
    engine::Node* layers = world.FindRoot("Canvases");  // the root of the game's own layers template
    return layers ? layers->FindTransformRecursive(name) : nullptr;
}

}  // namespace

PopupMgr::PopupMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    LoadCanvas();
    LoadPrefabs();
    SetInfoToDict();
}

void PopupMgr::LoadCanvas() {
    // The layers live in the one main world for the whole run; a scene that brings none gets the
    // game's own.
    if (!FindInWorld(kLayerNames[0])) engine::World::Instantiate(*AssetLoaders::LoadPrefab(kLayersTemplate));
    // Each pointer stays null if its layer is not found; the users of these pointers check for
    // that.
    engine::Node** layers[] = {&trCanvasHome, &trCanvasPopupHome, &trCanvasGameplay, &trCanvasPopupGameplay,
                               &trCanvasPopupGeneral};
    for (int i = 0; i < 5; ++i) *layers[i] = FindInWorld(kLayerNames[i]);
    if (engine::Node* loading = FindInWorld("CanvasLoading")) {
        ObjectLoading = loading->FindTransformRecursive("firstLoading");
        if (ObjectLoading) ObjectLoading->SetActive(true);
    }
    if (trCanvasHome) {
        // The canvas box is read just below, so layout has to run first for its width and height
        // to be current.
        engine::UiService::Current().Layout();
        if (auto* rt = trCanvasHome->GetComponent<engine::RectTransform>()) {
            StaticVariable::canvasWidth = rt->rect().width;
            StaticVariable::canvasHeight = rt->rect().height;
        }
    }
}

void PopupMgr::LoadPrefabs() { popupTextPrefab = AssetLoaders::LoadPrefab("UI/PopupText"); }

// Gives each listed UIName an entry with a path and no template, which is what lets the other
// methods use at() without checking for a missing key.
void PopupMgr::SetInfoToDict() {
    for (const auto& e : EnumEntries<UIName>()) uiPrefabs[e.value] = UIInfo{nullptr, std::string(UIConfig::UIPrefabPath[e.value])};
}

engine::Node* PopupMgr::Layer(CanvasType canvasType) const {
    switch (canvasType) {
        case CanvasType::CanvasMainHome: return trCanvasHome;
        case CanvasType::CanvasPopupHome: return trCanvasPopupHome;
        case CanvasType::CanvasGameplay: return trCanvasGameplay;
        case CanvasType::CanvasPopupGameplay: return trCanvasPopupGameplay;
        case CanvasType::CanvasPopupGeneral: return trCanvasPopupGeneral;
    }
    return nullptr;
}

// Loads the template on first need and keeps it in the table. If the load throws, the entry stays
// empty and the next call tries again.
const engine::Node* PopupMgr::Template(UIName popupname) {
    UIInfo& info = uiPrefabs.at(popupname);
    if (!info.uiPrefab) info.uiPrefab = AssetLoaders::LoadPrefab(info.uiResoucePath);
    return info.uiPrefab;
}

// Collects failures from three places into lastError_: an exception from loading or spawning, a
// root with no screen component, and a binding error kept by the screen itself. The single check
// after them then decides whether the show goes on.
engine::Node* PopupMgr::ShowPopup(UIName popupname, CanvasType canvasType) {
    lastError_.clear();
    const std::string& path = uiPrefabs.at(popupname).uiResoucePath;
    engine::Node* instance = nullptr;
    // The catch turns a missing template into a logged failure and a null answer, so callers need
    // a null check and not a handler.
    try {
        const engine::Node* tpl = Template(popupname);
        BaseUI::ScopedTemplatePath naming(path);
        instance = SimplePool::Spawn(tpl, glm::vec3(0.f));
    } catch (const std::exception& e) {
        lastError_ = e.what();
    }
    if (instance) {
        auto* ui = instance->GetComponent<BaseUI>();
        if (!ui) lastError_ = path + ": the template's root has no screen component";
        else if (!ui->bindError().empty()) lastError_ = ui->bindError();
    }
    if (!lastError_.empty()) {
        engine::LogError("screen " + std::string(EnumName(popupname)) + " cannot be shown: " + lastError_);
        // The spawn succeeded even though the screen is unusable, so the instance must go back or
        // it would remain the pool's last active one.
        if (instance) SimplePool::Despawn(instance);
        return nullptr;
    }
    // Reparenting comes before FillParent, because the stretch is relative to whichever parent the
    // element has at that moment.
    if (engine::Node* layer = Layer(canvasType)) {
        Reparent(instance, layer);
        if (IsPopupLayer(canvasType)) instance->SetAsLastSibling();
    }
    FillParent(instance, true);
    return instance;
}

void PopupMgr::HidePopUp(UIName popupname) {
    const UIInfo& info = uiPrefabs.at(popupname);
    // No template means no instance was ever spawned through this table, so there is nothing to
    // look up in the pool.
    if (!info.uiPrefab) return;
    if (engine::Node* last = SimplePool::GetLastActiveobj(info.uiPrefab)) SimplePool::Despawn(last, false);
}

// An instance can be out of the pool yet not visible, for example when DeactiveCanvasHome has
// switched off the layer above it; activeInHierarchy makes that count as not shown. HidePopUp does
// not test this and still returns such an instance.
engine::Node* PopupMgr::ShownInstance(UIName popupname) const {
    const UIInfo& info = uiPrefabs.at(popupname);
    if (!info.uiPrefab) return nullptr;
    engine::Node* last = SimplePool::GetLastActiveobj(info.uiPrefab);
    return last && last->activeInHierarchy() ? last : nullptr;
}

bool PopupMgr::CheckPopupActive(UIName popupname) const { return ShownInstance(popupname) != nullptr; }

// Follows the same path as ShowPopup but with the template loaded at construction, and without
// touching lastError_. Each call spawns its own instance with its own timer.
void PopupMgr::ShowPopupText(const std::string& content, CanvasType canvasType) {
    engine::Node* instance = nullptr;
    {
        BaseUI::ScopedTemplatePath naming("UI/PopupText");
        instance = SimplePool::Spawn(popupTextPrefab, glm::vec3(0.f));
    }
    auto* text = instance->GetComponent<PopupText>();
    if (!text || !text->bindError().empty()) {
        engine::LogError("the message template UI/PopupText cannot be shown");
        SimplePool::Despawn(instance);
        return;
    }
    engine::Node* layer = Layer(canvasType);
    if (layer) Reparent(instance, layer);
    // Without a layer the message keeps its anchored position instead of being moved to zero.
    FillParent(instance, layer != nullptr);
    text->SetContent(content);
    // A message that was returned early and reused by a newer one is not this showing any more: the
    // timer of the old one leaves the new one alone.
    ui::DelayRealTime(TIME_HIDE_POPUP_TEXT, text->IfShown([text] { text->Despawn(); }));
}

// These four switches cover the home and gameplay pairs only; the general popup layer is left
// alone, so what it shows stays up across a change between them.
void PopupMgr::ActiveCanvasHome() {
    if (trCanvasHome) trCanvasHome->SetActive(true);
    if (trCanvasPopupHome) trCanvasPopupHome->SetActive(true);
}
void PopupMgr::DeactiveCanvasHome() {
    if (trCanvasHome) trCanvasHome->SetActive(false);
    if (trCanvasPopupHome) trCanvasPopupHome->SetActive(false);
}
void PopupMgr::ActiveCanvasGameplay() {
    if (trCanvasGameplay) trCanvasGameplay->SetActive(true);
    if (trCanvasPopupGameplay) trCanvasPopupGameplay->SetActive(true);
}
void PopupMgr::DeactiveCanvasGameplay() {
    if (trCanvasGameplay) trCanvasGameplay->SetActive(false);
    if (trCanvasPopupGameplay) trCanvasPopupGameplay->SetActive(false);
}

// Hands the current main camera to the home canvases. The pointer is stored as it is now, so a
// later change of main camera needs another call.
void PopupMgr::SetCanvasHomeRenderCamera() {
    engine::Camera* cam = engine::Camera::main();
    for (engine::Node* layer : {trCanvasHome, trCanvasPopupHome})
        if (layer)
            if (auto* c = layer->GetComponent<engine::Canvas>()) c->worldCamera = cam;
}

// A preload leaves the entry empty when its template cannot be loaded; the show reports it then.
void PopupMgr::Preload(UIName popupname) {
    try {
        Template(popupname);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("preload: ") + e.what());
    }
}

// Preload catches load errors, so one bad template neither stops the loop nor keeps the callback
// from running.
void PopupMgr::LoadPrefabSync(std::function<void()> callbackLoadDone) {
    for (auto& [name, info] : uiPrefabs) Preload(name);
    if (callbackLoadDone) callbackLoadDone();
}

// Reaching zero is the signal that loading is done. The callback stays stored, so setting zero
// again runs it again.
void PopupMgr::SetMaxObjectLoadAsync(int32_t value) {
    _maxojectloadasync = value;
    if (value == 0 && callbackLoadAsyncDone) callbackLoadAsyncDone();
}

// The count is set to the table's size before the routine starts: with 3 entries it goes 3, 2, 1,
// 0, and the callback runs on the third load. A failed preload lowers it too, so the end is still
// reached.
void PopupMgr::LoadPrefabAsync(std::function<void()> callbackLoadDone) {
    callbackLoadAsyncDone = std::move(callbackLoadDone);
    _maxojectloadasync = static_cast<int32_t>(uiPrefabs.size());
    // Loads complete on the main thread, one per frame, each lowering the count.
    auto steps = [](PopupMgr* self) -> engine::Routine {
        for (auto& [name, info] : self->uiPrefabs) {
            co_await engine::NextFrame();
            self->Preload(name);
            self->SetMaxObjectLoadAsync(self->_maxojectloadasync - 1);
        }
    };
    // The manager is passed as an argument because a coroutine copies its parameters into its own
    // frame, while captures would live in the lambda object, which is gone once this method
    // returns. The manager must outlive the routine.
    engine::World::Current().scheduler().Start(steps(this));
}

// The same paced loading as a routine the caller starts itself; it leaves the count and
// callbackLoadAsyncDone untouched.
engine::Routine PopupMgr::ieLoadAsync(std::function<void()> callbackLoadDone) {
    for (auto& [name, info] : uiPrefabs) {
        co_await engine::NextFrame();
        Preload(name);
    }
    if (callbackLoadDone) callbackLoadDone();
}

}  // namespace TalvexFramework
