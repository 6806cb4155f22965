/*
 * Brings up the tutorial overlay through the popup manager and hands it out as a pointing
 * interface, at once or after a real-time delay.
 */
#include "ui/framework/TutorialOverlay.h"

#include "core/Enums.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"

namespace TalvexFramework::ui {

using Morrowfen::ITutorialFocus;

ITutorialFocus* ShowTutorialOverlay() {
    // A second show would take a second overlay from the pool: the one up already is the one.
    engine::Node* overlay = Popups().ShownInstance(UIName::UITutorial);
    if (!overlay) overlay = Popups().ShowPopup(UIName::UITutorial, CanvasType::CanvasPopupGeneral);
    // ITutorialFocus is not a base of BaseUI, so the screen component is fetched first and then
    // cast across to the interface.
    auto* focus = overlay ? dynamic_cast<ITutorialFocus*>(overlay->GetComponent<BaseUI>()) : nullptr;
    if (!focus) {
        // The overlay is up but cannot point, so it is taken down again.
        if (overlay) Popups().HidePopUp(UIName::UITutorial);
        engine::LogWarning("screens: no tutorial overlay to point with");
    }
    return focus;
}

bool PointTutorialAfter(float delay, engine::Node* focus, engine::Node* target) {
    ITutorialFocus* overlay = ShowTutorialOverlay();
    if (!overlay) return false;
    // The screen and elements may be destroyed during the delay, so the timer holds weak
    // references and checks them when it fires.
    engine::Weak<BaseUI> screen(dynamic_cast<BaseUI*>(overlay));
    engine::Weak<engine::Node> focusNode(focus);
    engine::Weak<engine::Node> targetNode(target);
    // An empty target reference could mean "none given" or "destroyed since"; hasTarget separates
    // them, so a drag whose target is gone is dropped, not shown as a plain pointer.
    DelayRealTime(delay, [screen, focusNode, targetNode, hasTarget = target != nullptr] {
        auto* live = dynamic_cast<ITutorialFocus*>(screen.Get());
        if (!live || !focusNode.Get() || (hasTarget && !targetNode.Get())) return;
        live->ShowTut(focusNode.Get(), targetNode.Get());
    });
    return true;
}

}  // namespace TalvexFramework::ui
