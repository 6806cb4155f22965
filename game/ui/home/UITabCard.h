// The cards tab of the home screen: the six slots of the team in use (one of three, switched with
// next and previous) above the whole collection, grouped by faction. An owned card that is not in
// the team is dragged from the collection onto a slot (a filled slot's card is replaced); a team
// card is dragged onto another slot (the two swap, or it moves into an empty one) or off the team
// (it leaves it). A tap opens the card's detail. Every team change is stored when the drag ends.
//
// A press on a collection card becomes a drag only when the finger moves sideways within
// timeHoldDragCard; a vertical move scrolls the list instead. The drop is decided where the finger
// lifts. A drag whose release is never seen (no touch, or a second finger) is cancelled and changes
// nothing, as is one in progress when the app comes back from a pause.
//
// The progress bars of every card widget are filled through SetFillProgressBar, which the team
// screen and the character detail share.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Enums.h"
#include "engine/time/Routine.h"
#include "engine/ui/EventInterfaces.h"
#include "ui/framework/BaseUI.h"
#include "ui/home/ModelCardUI.h"

namespace engine {
class Graphic;
class Image;
class Node;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Morrowfen {
class ITutorialFocus;
}

class UITabCard : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UITabCard)
    static constexpr int SlotCount = 6;

    // Fills the bar to `percent` (0..1; beyond it is shown full or empty, and a value that is not a
    // number, such as 0/0, is shown empty).
    static void SetFillProgressBar(engine::Image* image, float percent);

    engine::Text* txtTeam = nullptr;                // "txt_team": "Team {0}", counting from 1
    engine::Node* trContainTeam = nullptr;          // "containCardsTeam": the six team widgets
    engine::Node* trContainEmptySlot = nullptr;     // "containEmptySlots": the six placeholders
    std::vector<engine::Node*> trCardsTeam;         // the team widget roots, slot order
    std::array<ModelCardUI, SlotCount> cardsTeam;   // the team widgets, slot order
    const engine::Node* fractionUIPrefab = nullptr; // "UI/fractionUI": one collection group
    const engine::Node* cardPrefab = nullptr;       // "UI/cardProgressPrefab": one collection card
    std::map<CharacterID, ModelCardUI> dictCardsUI;             // the collection card of each character
    std::map<FractionType, engine::Text*> dictTextTotalCardFraction;  // each group's owned-of-total
    engine::RectTransform* rectContainFraction = nullptr;       // "ContentFraction": the scroll content
    engine::ScrollRect* scrollViewAllCard = nullptr;            // "ScrollViewCard"

    // Drag state: idle (isDragingCard clear) -> pressed (press check running) -> dragging (drag
    // routine running) -> idle again when the drag ends.
    CharacterID cardIdDraging = CharacterID::None;
    bool isDragingCard = false;
    float timeHoldDragCard = 0.35f;  // seconds after a press in which a collection drag may start
    float distanceDragCard = 0.03f;  // world units of sideways travel that start a collection drag
    engine::RoutineHandle corouCheckDragCard, corouDragCard;
    int targetSlotDrag = -1;  // the slot the pointer last entered during a drag (lights it up)
    std::optional<engine::PointerEventData> pointerEventExitSlot;  // with the last slot exit
    bool isMoveupInSlot = false;  // the release was over the team area
    engine::Node* trFractionContainCardDraging = nullptr;  // "groupCard" the dragged card came from
    engine::Node* trCardDraging = nullptr;                 // the widget root being dragged
    int defIndexChildCardDrag = -1;  // sibling index of the dragged collection card, or the team slot
    glm::vec2 cacheAnchorPosCardDrag{0.f};

    // The team in use, cycling 0..2; stored at once.
    void NextTeam();
    void PrevTeam();
    // Opens the card's detail, except during the tutorial's drag steps.
    void OnClickCard(CharacterID id);

    // Widget refills.
    void ReloadCardTeam();  // the six slots, every collection card and the team caption
    void ReloadCardInTeam(ModelCardUI& slot, CharacterID id);
    void ReloadCardInMain(ModelCardUI& card, CharacterID id);
    void LoadFixedDataCardUI(ModelCardUI& card, CharacterID id);
    void ReloadDataCardUI(ModelCardUI& card, CharacterID id);
    // A card changed (an upgrade in the detail): its collection card, its team slot, its faction's count.
    void OnCardChange(CharacterID id);

    // Tutorial highlight: the card is drawn above the overlay.
    void HighLightCard(ModelCardUI& card);
    void StopHighLightCard(ModelCardUI& card);
    // Tutorial hooks. A null overlay means the one shown now (ShowTutorialOverlay).
    void ShowTutDragToEmptySlot();
    void ShowTutNextTeam(Morrowfen::ITutorialFocus* tutorial);
    void ShowTutPrevTeam(Morrowfen::ITutorialFocus* tutorial);

    // Pointer handlers bound to the relays of the cards, team widgets and placeholders.
    void OnPointerDownCard(engine::PointerEventData& e, CharacterID id);
    void OnPointerUpCard(engine::PointerEventData& e, CharacterID id);
    void OnPointerDownCardTeam(engine::PointerEventData& e, int slot);
    void OnEnterSlot(engine::PointerEventData& e, int slot);
    void OnExitSlot(engine::PointerEventData& e, int slot);
    void OnEnterEmptySlot(engine::PointerEventData& e, int slot);
    void OnExitEmptySlot(engine::PointerEventData& e, int slot);

    // Ends the drag in progress, storing the drop decided at the release (isMoveupInSlot and
    // targetSlotDrag); does nothing when no press or drag is in progress.
    void StopDragCard(bool isCardDragInTeam);
    // Ends a press or drag in progress without a drop and without any change to the stored teams:
    // a team card goes back to its slot, a collection card back to its group.
    void CancelDragCard();

    // Builds the collection cards that are not built yet (one per character, in faction order).
    void BuildCollection();
    // Stacks the groups of the collection under each other, each as tall as its cards.
    void LayoutFractionGroups();
    // The preview's "drag in flight": picks up `id` (from the collection, or from the team when it
    // is in it) and holds it over `slot` as if a finger were there.
    void HoldDragForPreview(CharacterID id, int slot);

protected:
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RegisterSelf() override;
    void OnFirstFrame() override;
    void OnShown() override;
    void OnHidden() override;
    void OnApplicationPause(bool paused) override;

private:
    // The tutorial's slots: the fourth receives the first card; the first is then swapped with the second.
    static constexpr int kTutorialDropSlot = 3;
    static constexpr int kTutorialSwapSource = 0;
    static constexpr int kTutorialSwapTarget = 1;

    void UseTeam(int team);  // stores and shows it
    engine::Routine ieCheckDragCard();
    engine::Routine ieCheckDragCardTeam();
    engine::Routine ieDragCard(bool isCardDragInTeam);

    void BeginCollectionDrag();
    void BeginTeamDrag();
    // Follows a finger at `screen` (pixels).
    void PlaceDraggedCard(glm::vec2 screen);
    // The release at `screen`: sets isMoveupInSlot and targetSlotDrag from what lies under it.
    void DecideDrop(glm::vec2 screen, bool isCardDragInTeam);
    void EndDrag(bool isCardDragInTeam, bool cancelled);
    void ReturnCollectionCard();
    void ReturnTeamCard();
    void SetDraggedHitsOff(bool off);
    // The world point of a screen point, through the main camera (the gesture thresholds are world units).
    glm::vec2 TouchWorldPoint(glm::vec2 screen) const;
    ModelCardUI* CollectionCard(CharacterID id);
    int SlotOf(const ModelCardUI& slot) const;
    engine::Node* EmptySlot(int slot) const;

    engine::Button* btNext_ = nullptr;
    engine::Button* btPrev_ = nullptr;
    bool dragging_ = false;  // past the press check: the card follows the finger
    bool dragInTeam_ = false;
    // The raycast switches of the dragged card's graphics, put back when it lands.
    std::vector<std::pair<engine::Graphic*, bool>> draggedHits_;
    bool scrollHorizontal_ = false, scrollVertical_ = true;
};
