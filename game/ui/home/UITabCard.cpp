#include "ui/home/UITabCard.h"

#include <any>
#include <cmath>
#include <string>

#include "assets/MaterialMgr.h"
#include "assets/AssetLoaders.h"
#include "core/EnumTraits.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/CardUiEventTrigger.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/CardDrag.h"
#include "ui/home/PopupDetailCharacter.h"

using namespace TalvexFramework;
using Morrowfen::CardUiEventTrigger;

namespace {

// Layout units between a group's cards and the next group's header.
constexpr float kGroupFooter = 55.f;

bool TeamContains(CharacterID id) {
    for (CharacterID c : PrefsMgr::GetCurrentTeam())
        if (c == id) return true;
    return false;
}

// A copy of a UI template under `parent`. The positions inside a template are relative to its own
// box as it stands alone, so they are kept across the move into the parent, whose box differs.
engine::Node* InstantiateUI(const engine::Node& tpl, engine::Node* parent) {
    engine::Node* copy = engine::Instantiate(tpl);
    copy->GetComponent<engine::RectTransform>()->KeepingPositions([&] { copy->SetParent(parent, false); });
    return copy;
}

// The element's pointer relay: the one a template gave it, else a new one.
CardUiEventTrigger* RelayOf(engine::Node* n) {
    auto* relay = n->GetComponent<CardUiEventTrigger>();
    return relay ? relay : n->AddComponent<CardUiEventTrigger>();
}

float Height(const engine::Node* n) { return n->GetComponent<engine::RectTransform>()->rect().height; }

}  // namespace

void UITabCard::SetFillProgressBar(engine::Image* image, float percent) {
    if (!image) return;
    image->SetFillAmount(std::isnan(percent) ? 0.f : percent);
}

// --- Building -----------------------------------------------------------------------------------

void UITabCard::LoadPrefab() {
    fractionUIPrefab = AssetLoaders::LoadPrefab("UI/fractionUI");
    cardPrefab = AssetLoaders::LoadPrefab("UI/cardProgressPrefab");
}

void UITabCard::GetAllComponents() {
    txtTeam = Bind<engine::Text>("txt_team");
    trContainTeam = BindNode("containCardsTeam");
    trContainEmptySlot = BindNode("containEmptySlots");
    scrollViewAllCard = Bind<engine::ScrollRect>("ScrollViewCard");
    rectContainFraction = Bind<engine::RectTransform>("ContentFraction");
    btNext_ = Bind<engine::Button>("bt_next");
    btPrev_ = Bind<engine::Button>("bt_prev");
    for (engine::Node* row : {trContainTeam, trContainEmptySlot})
        if (row->childCount() < size_t(SlotCount))
            throw UIBindError(Bind().templatePath(), row->name(), "6 children", "has " + std::to_string(row->childCount()));
    scrollHorizontal_ = scrollViewAllCard->horizontal;
    scrollVertical_ = scrollViewAllCard->vertical;

    trCardsTeam.clear();
    for (int i = 0; i < SlotCount; ++i) {
        engine::Node* widget = trContainTeam->GetChild(i);
        trCardsTeam.push_back(widget);
        cardsTeam[i] = ModelCardUI::GetCardUIContent(Bind(), widget);
        auto* relay = RelayOf(widget);
        relay->paraItem = i;
        relay->onPointerEnter = [this](engine::PointerEventData& e, const std::any& item) { OnEnterSlot(e, std::any_cast<int>(item)); };
        relay->onPointerExit = [this](engine::PointerEventData& e, const std::any& item) { OnExitSlot(e, std::any_cast<int>(item)); };
        relay->onPointerDown = [this](engine::PointerEventData& e, const std::any& item) {
            OnPointerDownCardTeam(e, std::any_cast<int>(item));
        };
        auto* empty = RelayOf(EmptySlot(i));
        empty->paraItem = i;
        empty->onPointerEnter = [this](engine::PointerEventData& e, const std::any& item) {
            OnEnterEmptySlot(e, std::any_cast<int>(item));
        };
        empty->onPointerExit = [this](engine::PointerEventData& e, const std::any& item) { OnExitEmptySlot(e, std::any_cast<int>(item)); };
    }
    BuildCollection();
}

void UITabCard::BuildCollection() {
    const DataCharacterMgr& chars = *ui::Data().dataCharacterMgr;
    // Wider screens get bigger cells; every group of the run has the same.
    const glm::vec2 cell = CardDrag::CollectionCellSize(float(engine::Screen::width()), float(engine::Screen::height()));
    engine::Node* content = rectContainFraction->node();
    size_t k = 0;
    for (const auto& fraction : EnumEntries<FractionType>()) {
        // A group the template already has is used as it is, cards included.
        engine::Node* group = k < content->childCount() ? content->GetChild(k) : InstantiateUI(*fractionUIPrefab, content);
        ++k;
        const UIBinder in = Bind().Under(group);
        auto* grid = in.Get<engine::GridLayoutGroup>("groupCard");
        grid->cellSize = cell;
        engine::Node* gridNode = grid->node();
        dictTextTotalCardFraction[fraction.value] = in.Get<engine::Text>("txt_total_unlocked");
        in.Get<engine::Text>("txt_fraction")->SetText(std::string(fraction.name));
        dictTextTotalCardFraction[fraction.value]->SetText(chars.GetTotalCardUnlockedFraction(fraction.value));

        const std::vector<ModelDataCharacter> members = chars.GetCharacterFraction(fraction.value);
        for (size_t j = 0; j < members.size(); ++j) {
            const CharacterID id = members[j].Id;
            // Only cards not built yet: a group that already holds card widgets gets no copies.
            if (dictCardsUI.contains(id)) continue;
            engine::Node* widget = j < gridNode->childCount() ? gridNode->GetChild(j) : InstantiateUI(*cardPrefab, gridNode);
            ModelCardUI& card = dictCardsUI[id];
            card = ModelCardUI::GetCardUIContent(Bind(), widget);
            LoadFixedDataCardUI(card, id);
            ReloadCardInMain(card, id);
            auto* relay = RelayOf(widget);
            relay->paraItem = id;
            relay->onPointerDown = [this](engine::PointerEventData& e, const std::any& item) {
                OnPointerDownCard(e, std::any_cast<CharacterID>(item));
            };
            relay->onPointerUp = [this](engine::PointerEventData& e, const std::any& item) {
                OnPointerUpCard(e, std::any_cast<CharacterID>(item));
            };
            card.SetClickAction([this, id] { OnClickCard(id); });
        }
        // Widgets beyond the faction's characters (a template with spares) stay out of sight.
        for (size_t j = members.size(); j < gridNode->childCount(); ++j) gridNode->GetChild(j)->SetActive(false);
    }
}

void UITabCard::LayoutFractionGroups() {
    // Each group is its header, its grid of cards and a footer; the groups stack from the top of
    // the scroll content, which grows to hold them all. The grid's height is asked of the grid
    // itself, so no layout pass has to run first, and taken at the grid's scale (a template may
    // draw its cards larger than their cells).
    engine::Node* content = rectContainFraction->node();
    float y = 0.f;
    for (size_t k = 0; k < content->childCount(); ++k) {
        engine::Node* group = content->GetChild(k);
        if (!group->activeSelf()) continue;
        auto* rt = group->GetComponent<engine::RectTransform>();
        const engine::Node* gridNode = group->FindTransformRecursive("groupCard");
        const float gridHeight = gridNode->GetComponent<engine::GridLayoutGroup>()->preferredHeight() * gridNode->localScale().y;
        const float height = Height(group->FindTransformRecursive("header")) + gridHeight + kGroupFooter;
        rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        rt->SetPivot({0.5f, 1.f});
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        rt->SetAnchoredPosition({0.f, -y});
        y += height;
    }
    rectContainFraction->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, y);
}

void UITabCard::SetUIEvents() {
    OnClick(btNext_, [this] { NextTeam(); });
    OnClick(btPrev_, [this] { PrevTeam(); });
}

void UITabCard::AddDelegateEvent() {
    Listen(ui::Events().onCardChange.Subscribe([this](CharacterID id) { OnCardChange(id); }));
}

void UITabCard::RegisterSelf() { ui::Registry().uiTabCard = this; }

void UITabCard::OnFirstFrame() {
    LayoutFractionGroups();
    const auto team = PrefsMgr::GetCurrentTeam();
    for (int i = 0; i < SlotCount; ++i) ReloadCardInTeam(cardsTeam[i], team[i]);
}

void UITabCard::OnShown() { ReloadCardTeam(); }

void UITabCard::OnHidden() {
    // Hiding stops the screen's routines: a drag in progress would never see its release.
    CancelDragCard();
}

void UITabCard::OnApplicationPause(bool paused) {
    if (!paused) CancelDragCard();
}

// --- Refills ------------------------------------------------------------------------------------

void UITabCard::LoadFixedDataCardUI(ModelCardUI& card, CharacterID id) { card.LoadFixedData(id); }

void UITabCard::ReloadDataCardUI(ModelCardUI& card, CharacterID id) { card.ShowPlayerCard(id); }

void UITabCard::ReloadCardInMain(ModelCardUI& card, CharacterID id) {
    const bool inTeam = TeamContains(id);
    card.goUsing->SetActive(inTeam);
    card.btCard->SetInteractable(!inTeam);
    card.goContent->SetActive(!inTeam);
    if (!inTeam) ReloadDataCardUI(card, id);
}

void UITabCard::ReloadCardInTeam(ModelCardUI& slot, CharacterID id) {
    engine::Node* placeholder = EmptySlot(SlotOf(slot));
    if (id == CharacterID::None) {
        slot.SetShown(false);
        placeholder->SetActive(true);
        return;
    }
    LoadFixedDataCardUI(slot, id);
    placeholder->SetActive(false);
    slot.SetShown(true);
    slot.SetClickAction([this, id] { OnClickCard(id); });
    slot.goUsing->SetActive(false);
    slot.goContent->SetActive(true);
    ReloadDataCardUI(slot, id);
}

void UITabCard::ReloadCardTeam() {
    const auto team = PrefsMgr::GetCurrentTeam();
    for (int i = 0; i < SlotCount; ++i) ReloadCardInTeam(cardsTeam[i], team[i]);
    for (auto& [id, card] : dictCardsUI) ReloadCardInMain(card, id);
    txtTeam->SetText("Team " + std::to_string(PrefsMgr::TeamUsing() + 1));
}

void UITabCard::OnCardChange(CharacterID id) {
    if (ModelCardUI* card = CollectionCard(id)) ReloadCardInMain(*card, id);
    const auto team = PrefsMgr::GetCurrentTeam();
    for (int i = 0; i < SlotCount; ++i)
        if (team[i] == id) {
            ReloadCardInTeam(cardsTeam[i], id);
            cardsTeam[i].Pop();
            break;
        }
    const DataCharacterMgr& chars = *ui::Data().dataCharacterMgr;
    const FractionType fraction = chars.GetFractionOfCharacter(id);
    if (auto it = dictTextTotalCardFraction.find(fraction); it != dictTextTotalCardFraction.end())
        it->second->SetText(chars.GetTotalCardUnlockedFraction(fraction));
}

// --- Teams and taps -----------------------------------------------------------------------------

void UITabCard::NextTeam() {
    int team = PrefsMgr::TeamUsing() + 1;
    if (team > GameConfig::MaxTeam - 1) team = 0;
    UseTeam(team);
}

void UITabCard::PrevTeam() {
    int team = PrefsMgr::TeamUsing() - 1;
    if (team < 0) team = GameConfig::MaxTeam - 1;
    UseTeam(team);
}

void UITabCard::UseTeam(int team) {
    PrefsMgr::SetTeamUsing(team);
    ReloadCardTeam();
    // The new team's cards pop in one after another.
    for (int i = 0; i < SlotCount; ++i) cardsTeam[i].Pop(0.03f * float(i));
}

void UITabCard::OnClickCard(CharacterID id) {
    const TutorialStep step = StaticVariable::currentTutStep;
    if (step == TutorialStep::DragCardToEmptySlot || step == TutorialStep::SwapCardInIeam) return;
    auto* detail = ui::Popups().Show<Morrowfen::PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome);
    if (detail) detail->LoadUICharacter(id, -1);
}

// --- Tutorial -----------------------------------------------------------------------------------

void UITabCard::HighLightCard(ModelCardUI& card) {
    // Every part of the card goes above the overlay, in its own order: the frame alone would be
    // drawn over the portrait and texts it carries.
    const auto masked = ui::Materials().GetMaterial(MaterialName::UIMasked);
    for (engine::Graphic* g : card.imgFrame->node()->GetComponentsInChildren<engine::Graphic>())
        if (!g->material()) g->SetMaterial(masked);
    if (auto* mask = card.imgMask->node()->GetComponent<engine::Mask>()) mask->SetEnabled(false);
}

void UITabCard::StopHighLightCard(ModelCardUI& card) {
    const auto masked = ui::Materials().GetMaterial(MaterialName::UIMasked);
    for (engine::Graphic* g : card.imgFrame->node()->GetComponentsInChildren<engine::Graphic>())
        if (g->material() == masked) g->SetMaterial(nullptr);
    if (auto* mask = card.imgMask->node()->GetComponent<engine::Mask>()) mask->SetEnabled(true);
}

void UITabCard::ShowTutDragToEmptySlot() {
    // The step needs a SugarBeet to drag. The tutorial battle pays two on a victory; after a loss
    // there is none and the step could never be done, so the two come here instead.
    if (PrefsMgr::GetCardCharacter(CharacterID::SugarBeet) <= 0) {
        PrefsMgr::AddCardCharacter(CharacterID::SugarBeet, 2);
        OnCardChange(CharacterID::SugarBeet);
    }
    scrollViewAllCard->horizontal = false;
    scrollViewAllCard->vertical = false;
    scrollViewAllCard->StopMovement();
    const glm::vec2 at = rectContainFraction->anchoredPosition();
    rectContainFraction->SetAnchoredPosition({at.x, 300.f});
    ModelCardUI* card = CollectionCard(CharacterID::SugarBeet);
    if (!card) return;
    ui::PointTutorialAfter(0.36f, card->root(), EmptySlot(kTutorialDropSlot));
    HighLightCard(*card);
}

void UITabCard::ShowTutNextTeam(Morrowfen::ITutorialFocus* tutorial) {
    if (!tutorial) tutorial = ui::ShowTutorialOverlay();
    if (tutorial) tutorial->ShowTut(btNext_->node());
}

void UITabCard::ShowTutPrevTeam(Morrowfen::ITutorialFocus* tutorial) {
    if (!tutorial) tutorial = ui::ShowTutorialOverlay();
    if (tutorial) tutorial->ShowTut(btPrev_->node());
}

// --- Helpers ------------------------------------------------------------------------------------

ModelCardUI* UITabCard::CollectionCard(CharacterID id) {
    auto it = dictCardsUI.find(id);
    return it == dictCardsUI.end() ? nullptr : &it->second;
}

int UITabCard::SlotOf(const ModelCardUI& slot) const {
    for (int i = 0; i < SlotCount; ++i)
        if (&cardsTeam[i] == &slot) return i;
    return slot.root()->GetSiblingIndex();
}

engine::Node* UITabCard::EmptySlot(int slot) const { return trContainEmptySlot->GetChild(size_t(slot)); }
