/*
 * Builds a purchase confirmation out of UI nodes and reports one answer through a callback. Open
 * creates the root node, stores both callbacks and calls Build, which wires the two buttons to Buy
 * and Cancel. Both end in Answer, which accepts the first call, starts the closing animation and
 * then runs the chosen callback. The root node is destroyed when that animation ends, so a pointer
 * returned by Open must not be kept beyond it.
 */
#include "services/LocalStoreOverlay.h"

#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectExtensions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ProviderOverlayParts.h"

namespace TalvexFramework {

namespace {

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Text;


engine::Button* ButtonNode(Node* parent, const std::string& name, const std::string& label, glm::vec2 pos, Color color) {
    Node* n = engine::CreateUiNode(name, parent, pos, {380, 120});
    overlay::AddImage(n, "ui/button", color, Image::Type::Sliced)->SetRaycastTarget(true);
    auto* button = n->AddComponent<engine::Button>();
    button->pressedScale = 0.93f;
    overlay::AddLabel(n, "txt", label, {0, 4}, {340, 100}, 60, overlay::kWhite, 4.f);
    return button;
}

}  // namespace

LocalStoreOverlay* LocalStoreOverlay::Open(const LocalStoreProduct& product, std::function<void()> onBuy,
                                           std::function<void()> onCancel) {
    Node* root = Node::Create("LocalStoreOverlay");
    root->SetLayer(engine::Layers::UI);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<LocalStoreOverlay>();
    overlay->onBuy_ = std::move(onBuy);
    overlay->onCancel_ = std::move(onCancel);
    overlay->Build(product);
    return overlay;
}

void LocalStoreOverlay::Build(const LocalStoreProduct& product) {
    Node* root = node();
    // Created with no size of its own and then stretched over the root, so that its image can
    // catch touches meant for the screen below.
    Node* blocker = engine::CreateUiNode("img_blocker", root, {0, 0}, {0, 0});
    blocker->GetComponent<engine::RectTransform>()->Stretch();
    backdrop_ = overlay::AddImage(blocker, nullptr, Color(0.08f, 0.05f, 0.03f, 0.82f));
    backdrop_->SetRaycastTarget(true);

    Node* panel = panel_ = engine::CreateUiNode("tr_panel", root, {0, 0}, {1040, 640});
    overlay::AddImage(panel, "ui/panel", overlay::kWhite, Image::Type::Sliced);
    // The panel starts at 0.8 of its size and grows to 1 in 0.3 s; OutBack carries it slightly
    // past 1 before it settles.
    panel->SetLocalScale({0.8f, 0.8f, 1.f});
    engine::Tweens::Scale(panel, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetUnscaled();

    Node* tag = engine::CreateUiNode("tr_tag", panel, {0, 300}, {420, 80});
    overlay::AddImage(tag, "ui/panel_header", overlay::kWhite, Image::Type::Sliced);
    overlay::AddLabel(tag, "txt_tag", "LOCAL STORE", {0, 2}, {400, 70}, 40, overlay::kWhite, 3.f);

    // A product file may give a title of up to 64 characters, so the font shrinks from 72 down to
    // 30 to fit the box.
    overlay::AddLabel(panel, "txt_title", product.title, {0, 170}, {900, 110}, 72, overlay::kWhite, 5.f)->SetBestFit(true, 30, 72);
    overlay::AddLabel(panel, "txt_product", product.product.id, {0, 90}, {900, 50}, 30, overlay::kInk, 0.f);
    Node* priceBox = engine::CreateUiNode("tr_price", panel, {0, -20}, {460, 130});
    overlay::AddImage(priceBox, "ui/bar_bg", engine::ColorFromHex("#2b1d14d0"), Image::Type::Sliced);
    overlay::AddLabel(priceBox, "txt_price", product.product.localizedPriceString, {0, 0}, {420, 110}, 76,
          engine::ColorFromHex("#ffd84a"), 5.f)
        ->SetBestFit(true, 30, 76);
    overlay::AddLabel(panel, "txt_note", "Test purchase on this computer: nothing is charged.", {0, -120}, {900, 50}, 30, overlay::kInk, 0.f);

    // The two positions are 420 apart and each button is 380 wide, which leaves a gap of 40
    // between them.
    engine::Button* buy = ButtonNode(panel, "bt_buy", "Buy", {210, -230}, engine::ColorFromHex("#58c236"));
    engine::Button* cancel = ButtonNode(panel, "bt_cancel", "Cancel", {-210, -230}, engine::ColorFromHex("#9a8a7a"));
    buy->onClick.AddListener([this] { Buy(); });
    cancel->onClick.AddListener([this] { Cancel(); });
}

void LocalStoreOverlay::Buy() { Answer(onBuy_); }
void LocalStoreOverlay::Cancel() { Answer(onCancel_); }

// `chosen` refers to onBuy_ or onCancel_ itself, so it has to be moved out before both are
// cleared. Clearing them releases whatever the callbacks captured. After Detach the moved function
// is empty and the panel just closes.
void LocalStoreOverlay::Answer(std::function<void()>& chosen) {
    if (answered_) return;
    answered_ = true;
    auto answer = std::move(chosen);
    onBuy_ = {};
    onCancel_ = {};
    overlay::PlayClose(panel_, backdrop_, kCloseSeconds, [this] { engine::World::Current().Destroy(node()); });
    // Called last, with answered_ already set, so a callback that starts another purchase does not
    // find this overlay still pending.
    if (answer) answer();
}

}  // namespace TalvexFramework
