// One card widget (template "UI/cardProgressPrefab"): the references to its parts, bound once when
// the screen that owns it is made, and the refills every screen showing cards shares (the team rows
// before a battle, the collection and its team slots).
//
//   ModelCardUI card = ModelCardUI::GetCardUIContent(Bind(), row->GetChild(i));
//   card.LoadFixedData(CharacterID::Wukong);   // portrait, cost, rarity colours and badge
//   card.ShowPlayerCard(CharacterID::Wukong);  // lock or level and card progress, from the profile
//   card.SetClickAction([this] { ... });       // replaces the previous click action
#pragma once
#include <functional>

#include "core/Enums.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace TalvexFramework {
class UIBinder;
}

class ModelCardUI {
public:
    engine::RectTransform* trContain = nullptr;  // the widget root
    engine::Button* btCard = nullptr;
    engine::Image* imgFrame = nullptr;      // the card itself, tinted with the rarity colour
    engine::Image* imgMask = nullptr;       // "mask": the portrait's backing, inner rarity colour
    engine::Image* imgCharacter = nullptr;  // "img_character"
    engine::Node* goUsing = nullptr;        // "goUsing": the card is in the current team
    engine::Text* txtEnergy = nullptr;      // "txt_energy", on the energy badge
    engine::Node* goLock = nullptr;         // "goLock": the card is not owned
    engine::Text* txtLevel = nullptr;       // "txt_level": "Level {0}" or "MAX"
    engine::Image* imgProgress = nullptr;   // "img_progress": spare cards toward the next level
    engine::Node* btUpgrade = nullptr;      // "bt_upgrade": shown when an upgrade is possible
    engine::Text* txtProgress = nullptr;    // "txt_progress": "{0}/{1}"
    engine::Node* goContent = nullptr;      // "content": the level and progress block
    engine::Node* goUpgrade = nullptr;      // "upgrade": bar, text and indicator
    engine::Image* imgRarity = nullptr;     // "img_rarity": the rarity badge (shape by rarity)

    // Binds the widget rooted at `card`; a missing part fails the owner's show, naming it.
    static ModelCardUI GetCardUIContent(const TalvexFramework::UIBinder& bind, engine::Node* card);

    engine::Node* root() const;
    engine::Node* energyBadge() const;  // the parent of the cost text
    void SetShown(bool shown);

    // Portrait, energy cost, frame and inner colours and the rarity badge of the character.
    void LoadFixedData(CharacterID id);
    // The player's own card: greyed and locked when not owned; otherwise its level, and below the
    // rarity's top level the spare cards toward the next one, with the indicator when enough.
    void ShowPlayerCard(CharacterID id);
    // Someone else's card at a 0-based level: always shown as owned, no progress.
    void ShowOtherCard(int level);

    // What a tap on the card does; replaces the previous action. Clearing makes the tap do nothing.
    void SetClickAction(std::function<void()> action);
    void ClearClickAction();

    // A short pop, for a card whose content just changed.
    void Pop(float delay = 0.f) const;

private:
    void ShowOwned(bool owned);

    engine::Subscription clickAction_;
};
