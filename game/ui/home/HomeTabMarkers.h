// Components the home tab templates may carry to name what a part of them is (the map tab, the
// shop tab, the arena ranking). They have no behaviour.
#pragma once
#include "engine/scene/Component.h"

class UITabMap : public engine::Component {
public:
    ENGINE_COMPONENT(UITabMap)
};

class UITabShop : public engine::Component {
public:
    ENGINE_COMPONENT(UITabShop)
};

class PopupRankArena : public engine::Component {
public:
    ENGINE_COMPONENT(PopupRankArena)
};
