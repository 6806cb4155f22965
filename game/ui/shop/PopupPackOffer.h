// The special offers presented one at a time at every start of the game but the first: each close
// moves on to the next offer, and the last close closes the popup. Shown in CanvasPopupHome, above
// the home screen.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/BaseUI.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Morrowfen {

class PopupPackOffer : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupPackOffer)

    static constexpr float kPopFrom = 0.3f;
    static constexpr float kPopSeconds = 0.3f;

    engine::Node* trContainPack = nullptr;
    engine::Node* trContain = nullptr;
    int32_t indexPackShow = 0;

    void OnClickPack(const std::string& packname);
    void ShowNextPack();

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;

private:
    void PopIn();

    // Each offer's price and the store product it shows the price of.
    std::vector<std::pair<engine::Text*, std::string>> storePrices_;
};

}  // namespace Morrowfen
