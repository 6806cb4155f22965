// The widget gallery run headless through SDL (offscreen video, software rendering) writes a
// screenshot that shows what a player would see: the right size, and not blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/render/Bitmap.h"
#include "engine/render/GameHost.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/gallery/Gallery.h"

using namespace engine;

TEST(GallerySmoke, HeadlessRunWritesANonBlankScreenshot) {
    const auto dir = std::filesystem::temp_directory_path() / "morrowfen_gallery_smoke";
    std::filesystem::remove_all(dir);
    {
        HostOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 540;
        o.screenshotDir = dir;
        o.screenshotAtExit = true;
        o.screenshotEvery = 0.5;
        GameHost host(o);
        BuildGallery(host.OwnWorld());
        EXPECT_EQ(host.RunFrames(70), 70);  // 1.17 s at 60 frames a second
        host.Finish();
        EXPECT_EQ(host.screenshotsWritten(), 2 + 1) << "at 0.5 s and 1.0 s of game time, and at exit";
    }
    Screen::Reset();
    const Bitmap shot = LoadBitmap(dir / "exit.png");
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 540);
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            const uint8_t* p = shot.At(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "panels, text and sprites, not one flat colour";
    // The sky of the world camera shows between the panels (its clear colour, #8fd3f4).
    const uint8_t* corner = shot.At(4, shot.height - 4);
    EXPECT_EQ(corner[0], 0x8f);
    EXPECT_EQ(corner[1], 0xd3);
    EXPECT_EQ(corner[2], 0xf4);
    std::filesystem::remove_all(dir);
}

// The game's loop owns its world and ends it before the host's exit screenshot; the host must
// cope with that order.
TEST(GallerySmoke, HostAttachedToTheGamesWorldOutlivesIt) {
    const auto dir = std::filesystem::temp_directory_path() / "morrowfen_gallery_attach";
    std::filesystem::remove_all(dir);
    {
        HostOptions o;
        o.headless = true;
        o.width = 320;
        o.height = 240;
        o.screenshotDir = dir;
        o.screenshotAtExit = true;
        GameHost host(o);
        {
            VirtualClock clock;
            World world(&clock);
            host.Attach(world);
            BuildGallery(world);
            for (int i = 0; i < 5; ++i) {
                clock.Advance(1.0 / 60);
                world.Frame();
            }
        }
        host.Finish();
        EXPECT_TRUE(std::filesystem::exists(dir / "exit.png"));
    }
    Screen::Reset();
    std::filesystem::remove_all(dir);
}
