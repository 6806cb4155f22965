// A headless world with a null render device (1920 x 1080) and the test fixtures in front of the
// asset folders.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        engine::Screen::Reset();
        engine::AssetRoots::Reset();
        engine::AssetRoots::AddFront(TEST_FIXTURES_DIR);
        engine::Sprites::ClearCache();
        engine::RenderDevice::SetCurrent(&device);
    }
    ~RenderFixture() override {
        engine::RenderDevice::SetCurrent(nullptr);
        engine::Sprites::ClearCache();
        engine::AssetRoots::Reset();
        engine::Screen::Reset();
    }
    // One frame drawn and presented: device.lastFrame() holds its draw calls.
    void Frame() {
        h.Step();
        device.Present();
    }

    // Red channels of the quads drawn last frame, in drawing order (tests tell quads apart by red).
    std::vector<int> Drawn() const {
        std::vector<int> out;
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4) out.push_back(call.vertices[i].r);
        return out;
    }

    engine::NullRenderDevice device{1920, 1080};
    engine::Harness h;
};
