// The arena tab of the home screen ("UI/UIArena"): a screen with no behaviour of its own. No arena
// battle starts from the home screens; the template tells the player the arena is on its way.
#pragma once
#include "ui/framework/BaseUI.h"

class UITabArena : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UITabArena)
};
