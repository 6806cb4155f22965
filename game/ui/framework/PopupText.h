// The floating text message ("Team is emplty!", "Video not available!"): a pooled screen that
// PopupMgr shows for 3 s; it pops in and fades out on its own.
#pragma once
#include <string>

#include "ui/framework/BaseUI.h"

namespace engine {
class Text;
}

namespace TalvexFramework {

class PopupText : public BaseUI {
public:
    ENGINE_COMPONENT(PopupText)

    engine::Text* txt_content = nullptr;

    void SetContent(const std::string& content);
    // Back to the pool at once.
    void Despawn();

protected:
    void GetAllComponents() override;
    void OnShown() override;
};

}  // namespace TalvexFramework
