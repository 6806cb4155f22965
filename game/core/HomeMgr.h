// The home state's object: two anchors, where the character detail popup places the large model
// ("containCharacterUI") and where the settings tab shows the player figure ("containPlayerCharacter").
#pragma once
#include "engine/scene/Component.h"

namespace TalvexFramework {

class HomeMgr : public engine::Component {
public:
    ENGINE_COMPONENT(HomeMgr)
    engine::Node* trContainCharacterUI = nullptr;
    engine::Node* trContainPlayerCharacter = nullptr;
    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace TalvexFramework
