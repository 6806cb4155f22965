// A generated sound through the real SDL_mixer backend on SDL's dummy driver (no sound card).
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/scene/Node.h"

namespace {

// Fixture that swaps the global audio backend for the SDL one during a test. The sdl pointer does
// not own the backend and is good only until TearDown puts the null backend back.
class SdlSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it must be set before UseSdlBackend.
        // The final 0 leaves a value already present in the environment as it is.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(engine::Audio::UseSdlBackend()) << "the dummy driver must open";
        // The cast gives access to calls that only the SDL backend has, such as DecodedLength and
        // ChannelGain.
        sdl = dynamic_cast<engine::SdlAudioBackend*>(&engine::Audio::backend());
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override { engine::Audio::UseNullBackend(); }

    engine::VirtualClock clock;
    engine::World world{&clock};
    engine::SdlAudioBackend* sdl = nullptr;
};

TEST_F(SdlSmokeTest, GeneratedClickAndMusicPlayAndStop) {
    EXPECT_EQ(sdl->driverName(), "dummy");
    auto click = engine::AudioClip::LoadResource("Sounds/buttonClick");
    auto music = engine::AudioClip::LoadResource("Musics/musicHome");
    ASSERT_TRUE(click);
    ASSERT_TRUE(music);
    EXPECT_NEAR(sdl->DecodedLength(*click), click->length(), 0.002) << "decoded at the device rate";

    auto* node = engine::Node::Create("speaker");
    auto* a = node->AddComponent<engine::AudioSource>();
    auto* b = node->AddComponent<engine::AudioSource>();
    a->clip = click;
    b->clip = music;
    b->loop = true;
    a->Play();
    b->Play();
    // Voice 0 means that nothing was started, so the test stops here instead of asking the backend
    // about a voice that does not exist.
    ASSERT_NE(a->voice(), 0u);
    ASSERT_NE(b->voice(), 0u);
    EXPECT_TRUE(sdl->IsPlaying(a->voice()));
    EXPECT_TRUE(sdl->IsPlaying(b->voice()));

    b->Stop();
    EXPECT_FALSE(sdl->IsPlaying(b->voice()));
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(sdl->IsPlaying(a->voice())) << "stopping one voice leaves the other alone";
}

TEST_F(SdlSmokeTest, RestartReusesNoStaleVoice) {
    auto click = engine::AudioClip::LoadResource("Sounds/buttonClick");
    ASSERT_TRUE(click);
    auto* s = engine::Node::Create("speaker")->AddComponent<engine::AudioSource>();
    s->clip = click;
    s->Play();
    // Each start gets a new voice id, even when the same source plays the same clip. The old id is
    // kept to show that it no longer stands for anything playing.
    const auto old = s->voice();
    s->Play();
    EXPECT_NE(s->voice(), old);
    EXPECT_FALSE(sdl->IsPlaying(old)) << "the first start was halted, not left to overlap";
    EXPECT_TRUE(sdl->IsPlaying(s->voice()));
    sdl->Stop(old);  // a stale voice must not stop whoever now owns its channel
    EXPECT_TRUE(sdl->IsPlaying(s->voice()));
}

TEST_F(SdlSmokeTest, QuietLevelsKeepTheirExactGain) {
    auto music = engine::AudioClip::LoadResource("Musics/musicGameplay");
    ASSERT_TRUE(music);
    const auto v = sdl->Play(*music, true, 1.f);
    // SDL_mixer's own volume runs in whole steps from 0 to 128. -49 dB is a gain of about 0.0035,
    // less than half of one step, and would be rounded to silence, so the gain has to be kept at a
    // finer scale than that.
    for (float db : {0.f, -20.f, -49.f, -90.f}) {
        sdl->SetGain(v, engine::DecibelsToLinear(db));
        EXPECT_NEAR(sdl->ChannelGain(v), engine::DecibelsToLinear(db), 1e-6f) << db << " dB";
    }
    sdl->Stop(v);
    // Once stopped, the voice has no channel, and its gain reads as zero.
    EXPECT_EQ(sdl->ChannelGain(v), 0.f);
}

TEST_F(SdlSmokeTest, ManyOverlappingVoicesGrowTheChannelsInsteadOfDropping) {
    auto roar = engine::AudioClip::LoadResource("Sounds/captainRoar1");
    ASSERT_TRUE(roar);
    std::vector<engine::VoiceId> voices;
    // SDL_mixer starts with 8 channels, so 40 voices need many more. All are started before the
    // first is checked, so a voice dropped to make room for a later one would be noticed.
    for (int i = 0; i < 40; ++i) voices.push_back(sdl->Play(*roar, false, 0.1f));
    for (auto v : voices) EXPECT_TRUE(sdl->IsPlaying(v));
    for (auto v : voices) sdl->Stop(v);
}

}  // namespace
