// Screens and popups in their five display layers, the floating text message, and the loading
// cover of the start-up. A screen is made from its template on first show and reused from the pool
// for the rest of the run.
//
//   engine::Node* root = popups.ShowPopup(UIName::PopupPause, CanvasType::CanvasPopupGameplay);
//   auto* pause = popups.Show<PopupPause>(UIName::PopupPause, CanvasType::CanvasPopupGameplay);
//   popups.HidePopUp(UIName::PopupPause);
//   popups.ShowPopupText("Team is emplty!", CanvasType::CanvasPopupGeneral);   // 3 s
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Enums.h"
#include "engine/scene/Node.h"
#include "engine/time/Routine.h"

namespace TalvexFramework {

class GameMgr;

class PopupMgr {
public:
    struct UIInfo {
        const engine::Node* uiPrefab = nullptr;  // loaded on first need
        std::string uiResoucePath;
    };

    // Finds the layers in the world (making them from "Scene/Canvases" when the scene has none),
    // loads the message template and builds the template table; no screen template is loaded yet.
    explicit PopupMgr(GameMgr* gameMgr);
    GameMgr* gameMgr;

    const engine::Node* popupTextPrefab = nullptr;
    engine::Node* trCanvasHome = nullptr;
    engine::Node* trCanvasPopupHome = nullptr;
    engine::Node* trCanvasGameplay = nullptr;
    engine::Node* trCanvasPopupGameplay = nullptr;
    engine::Node* trCanvasPopupGeneral = nullptr;
    // The cover shown while the game starts; the root hides it when loading ends.
    engine::Node* ObjectLoading = nullptr;
    std::map<UIName, UIInfo> uiPrefabs;
    std::function<void()> callbackLoadAsyncDone;

    // The screen's root element, placed in the layer and stretched over it. A template that is
    // missing, or whose screen cannot bind its elements, fails the show: the error is logged with the
    // template's path and the element, the instance goes back to the pool, and the answer is null.
    engine::Node* ShowPopup(UIName popupname, CanvasType canvasType);
    // The screen component of the instance just shown (not the registry's), or null.
    template <class T>
    T* Show(UIName popupname, CanvasType canvasType) {
        engine::Node* root = ShowPopup(popupname, canvasType);
        return root ? root->GetComponent<T>() : nullptr;
    }
    // Returns the most recently shown instance of the screen to the pool, if it is showing.
    void HidePopUp(UIName popupname);
    bool CheckPopupActive(UIName popupname) const;
    // The most recently shown instance of the screen while it is showing, else null.
    engine::Node* ShownInstance(UIName popupname) const;
    // A floating message in the layer for 3 s of wall clock; several can be up at once.
    void ShowPopupText(const std::string& content, CanvasType canvasType);
    // The last show's failure ("" after a good show).
    const std::string& lastError() const { return lastError_; }

    void ActiveCanvasHome();
    void DeactiveCanvasHome();
    void ActiveCanvasGameplay();
    void DeactiveCanvasGameplay();
    void SetCanvasHomeRenderCamera();

    // Preloading every template (the game loads lazily and does not call these).
    void LoadPrefabSync(std::function<void()> callbackLoadDone = {});
    // One template per frame, then the callback.
    void LoadPrefabAsync(std::function<void()> callbackLoadDone = {});
    engine::Routine ieLoadAsync(std::function<void()> callbackLoadDone = {});
    int32_t MaxObjectLoadAsync() const { return _maxojectloadasync; }
    void SetMaxObjectLoadAsync(int32_t value);

    // The layer of a canvas type; null for a value outside 0-4.
    engine::Node* Layer(CanvasType canvasType) const;

private:
    void LoadCanvas();
    void LoadPrefabs();
    void SetInfoToDict();
    const engine::Node* Template(UIName popupname);
    void Preload(UIName popupname);

    int32_t _maxojectloadasync = 0;
    std::string lastError_;
};

}  // namespace TalvexFramework
