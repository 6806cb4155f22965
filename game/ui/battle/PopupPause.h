// The pause popup of a battle: it stops game time while it is up, switches music and sound, and
// leads back to the battle or home. Shown by the battle screen's pause button in
// CanvasPopupGameplay.
#pragma once
#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Image;
class Toggle;
}  // namespace engine

namespace Morrowfen {

class PopupPause : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupPause)

    engine::Toggle* toggleMusic = nullptr;
    engine::Toggle* toggleSound = nullptr;
    engine::Button* bt_quit = nullptr;
    engine::Button* bt_continue = nullptr;

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;

private:
    void Continue();
    void Quit();

    engine::Node* trPanel_ = nullptr;
    engine::Image* imgBackdrop_ = nullptr;
    float backdropAlpha_ = 1.f;
};

}  // namespace Morrowfen
