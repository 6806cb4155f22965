// A headless world with a null render device and a 1920 x 1080 screen, plus helpers that build
// UI elements: a root canvas, boxes with anchors and images.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/harness/Harness.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Screen::Reset();
        engine::RenderDevice::SetCurrent(&device);
    }
    ~UiFixture() override {
        engine::RenderDevice::SetCurrent(nullptr);
        engine::Screen::Reset();
    }

    engine::Node* MakeCanvas(const std::string& name = "Canvas", float match = 0.f, int order = 0) {
        engine::Node* n = engine::Node::Create(name);
        auto* c = n->AddComponent<engine::Canvas>();
        c->matchWidthOrHeight = match;
        c->sortingOrder = order;
        c->Refresh();
        return n;
    }
    static engine::RectTransform* Box(engine::Node* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                      glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                                      glm::vec2 pivot = {0.5f, 0.5f}) {
        engine::Node* n = engine::Node::Create(name, parent);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A plain coloured image (a pointer target) in a box.
    static engine::Image* Panel(engine::Node* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        auto* rt = Box(parent, name, pos, size);
        return rt->node()->AddComponent<engine::Image>();
    }
    // Screen position (pixels, y up) of a box's centre.
    static glm::vec2 Centre(engine::RectTransform* rt) {
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }

    engine::NullRenderDevice device{1920, 1080};
    engine::Harness h;
};
