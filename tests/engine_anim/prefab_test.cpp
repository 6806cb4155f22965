// The animator as a prefab component: its controller loads by path, and a broken controller fails
// the prefab with the controller file's own location.
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimLoader.h"
#include "engine/anim/Animator.h"
#include "engine/harness/Harness.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"

namespace {

// Fixture that registers the animation components, so that prefabs can name them, and points the
// resource roots at the fixtures folder for both prefabs and controllers.
class AnimPrefabs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterAnimComponents();
        engine::Resources::SetRoots({TEST_FIXTURES_DIR});
        // The cache is keyed by path and not by root. It is emptied here and again in TearDown, so
        // a controller loaded under one set of roots is never served under another.
        engine::ClearAnimationCache();
    }
    void TearDown() override {
        engine::Resources::ResetRoots();
        engine::ClearAnimationCache();
    }
};

TEST_F(AnimPrefabs, AnimatorReadsItsControllerAndSpeed) {
    engine::Harness h(1, 0.1);
    engine::Node* rig = engine::Instantiate(*engine::Resources::LoadPrefab("rig"));
    auto* a = rig->GetComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controllerPath(), "anim/good/controller");
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    h.Step(4);  // 0.4 s at half speed
    // 0.4 s at speed 0.5 is 0.2 s of clip time, which is 0.2 of a clip lasting 1 s.
    EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-4);
}

TEST_F(AnimPrefabs, BrokenControllerFailsThePrefabAtItsField) {
    try {
        engine::Resources::LoadPrefab("broken_rig");
        FAIL() << "no error";
    } catch (const engine::PrefabError& e) {
        const std::string msg = e.what();
        // Both locations must be in the one message: the prefab field that holds the controller
        // path, and the place in the clip file where the value is wrong.
        EXPECT_NE(msg.find("/children/0/components/0/controller"), std::string::npos) << msg;
        EXPECT_NE(msg.find("anim/bad/broken_clip.json: /tracks/0/keys/0/v/2: expected a number"), std::string::npos)
            << msg;
    }
}

}  // namespace
