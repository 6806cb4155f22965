// Screens and popups in their five display layers, and the loading cover of the start-up.
#pragma once
#include "core/Enums.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

class GameMgr;

class PopupMgr {
public:
    explicit PopupMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    // The cover shown while the game starts; the root hides it when loading ends.
    engine::Node* ObjectLoading = nullptr;

    // The screen's root element once screens exist; null until then.
    engine::Node* ShowPopup(UIName /*popupname*/, CanvasType /*canvasType*/) { return nullptr; }
    void HidePopUp(UIName /*popupname*/) {}
    bool CheckPopupActive(UIName /*popupname*/) const { return false; }
};

}  // namespace TalvexFramework
