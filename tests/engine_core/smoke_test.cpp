/*
 * Steps a world holding one node through one 16 ms frame.
 */
#include <gtest/gtest.h>
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
TEST(Smoke, Frame) { engine::VirtualClock c; engine::World w(&c); engine::Node::Create("a"); c.Advance(0.016); w.Frame(); EXPECT_EQ(w.roots().size(), 1u); }
