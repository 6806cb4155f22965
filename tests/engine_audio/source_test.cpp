/*
 * Tests the audio source component against the null backend on a virtual clock, so playback
 * advances only when a test steps frames. Calls go to the source, its node or the mixer, and the
 * outcome is read both from the source and from the backend's list of live voices. Most timing
 * checks use a 0.5 s clip, which is 30 frames, and look a few frames before or after its end.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

using engine::AudioSource;
using engine::Node;

namespace {

// The world and null backend sit in a base class, which is constructed before the members below,
// so they are already there when the node and source are created.
class SourceTest : public ::testing::Test, protected audiotest::AudioWorldFixture {
protected:
    std::shared_ptr<engine::AudioClip> half = engine::AudioClip::Load(audiotest::WriteTone("half", 0.5));
    Node* node = Node::Create("speaker");
    AudioSource* source = node->AddComponent<AudioSource>();
    void SetUp() override {
        ASSERT_TRUE(half);
        source->clip = half;
        // One frame passes before the test body, so each test starts with a node and source that
        // have already been through a world update.
        Step();
    }
};

TEST_F(SourceTest, ClipLengthComesFromTheFile) {
    EXPECT_DOUBLE_EQ(source->clipLength(), 0.5);
    EXPECT_EQ(half->frequency(), 8000);
    EXPECT_EQ(half->name(), "half");
}

TEST_F(SourceTest, OneShotStopsPlayingAfterItsLengthAndLoopKeepsGoing) {
    struct Case {
        bool loop;
        double after;
        bool playing;
    } cases[] = {
        {false, 0.0, true}, {false, 0.45, true}, {false, 0.55, false}, {false, 5.0, false},
        {true, 0.0, true},  {true, 0.55, true},  {true, 30.0, true},
    };
    for (auto c : cases) {
        source->loop = c.loop;
        source->Play();
        // Seconds are rounded to whole frames: 0.45 s is 27 frames and 0.55 s is 33, on either
        // side of the clip's 30. With 0 s no frame runs, so that row checks the state directly
        // after Play.
        StepSeconds(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing) << (c.loop ? "loop" : "one-shot") << " after " << c.after << " s";
        EXPECT_EQ(backend.voices().size(), c.playing ? 1u : 0u) << "a finished one-shot gives its voice back";
        // Ends looping rows, which would otherwise carry their voice into the next row.
        source->Stop();
    }
}

TEST_F(SourceTest, LoopPositionWrapsAtTheClipLength) {
    source->loop = true;
    source->Play();
    StepSeconds(1.25);
    // After 1.25 s the clip has run through twice, leaving 0.25 s. One frame of slack is allowed,
    // as the position may be a frame off.
    EXPECT_NEAR(source->time(), 0.25, 1.0 / 60 + 1e-9);
}

TEST_F(SourceTest, SoundIsNotHeldByTheTimeScale) {
    engine::Time::SetTimeScale(0.f);
    source->Play();
    StepSeconds(0.6);
    EXPECT_FALSE(source->isPlaying()) << "a paused battle does not freeze a click";
    // The time scale is set through a static call and not through the fixture, so it is put back
    // by hand for the tests that follow.
    engine::Time::SetTimeScale(1.f);
}

TEST_F(SourceTest, PlayingAgainRestartsOnOneVoice) {
    source->Play();
    StepSeconds(0.3);
    const auto first = source->voice();
    source->Play();
    EXPECT_EQ(backend.VoicesOf(*half), 1) << "a restart replaces the voice, it never overlaps it";
    EXPECT_NE(source->voice(), first);
    StepSeconds(0.4);
    EXPECT_TRUE(source->isPlaying()) << "0.7 s after the first start, but only 0.4 s after the restart";
    // Brings the time since the restart to 0.55 s, just past the clip's 0.5 s.
    StepSeconds(0.15);
    EXPECT_FALSE(source->isPlaying());
}

// The source loops, so its sound cannot run out by itself and silence can only come from the
// action under test. Each row has an undo that makes the source playable again for the next one.
TEST_F(SourceTest, StopDisableDeactivateAndDestroyAllSilenceIt) {
    source->loop = true;
    struct Case {
        const char* what;
        std::function<void()> act, undo;
    } cases[] = {
        {"Stop", [&] { source->Stop(); }, [] {}},
        {"disable", [&] { source->SetEnabled(false); }, [&] { source->SetEnabled(true); }},
        {"deactivate", [&] { node->SetActive(false); }, [&] { node->SetActive(true); }},
    };
    for (auto& c : cases) {
        source->Play();
        ASSERT_TRUE(source->isPlaying());
        c.act();
        EXPECT_FALSE(source->isPlaying()) << c.what;
        EXPECT_TRUE(backend.voices().empty()) << c.what;
        c.undo();
        Step();
    }
    source->Play();
    engine::Destroy(node);
    // The voice is checked after a full frame, so the destruction has had a frame in which to be
    // carried out.
    Step();
    EXPECT_TRUE(backend.voices().empty()) << "destroyed";
}

TEST_F(SourceTest, DisabledSourceRefusesToPlay) {
    audiotest::LogCapture log;
    node->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.playCount(), 0);
    EXPECT_EQ(log.Count("disabled audio source"), 1);
}

TEST_F(SourceTest, GainFollowsVolumeAndMixerLevelsWhilePlaying) {
    auto mixer = std::make_shared<engine::AudioMixer>();
    auto* master = mixer->AddGroup("Master");
    mixer->AddGroup("Music", master);
    mixer->ExposeParameter("MusicVolume", mixer->FindGroup("Music"));
    source->outputAudioMixerGroup = mixer->GroupHandle("Music");
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    // Read without a step in between: the volume must already apply to the voice when Play starts
    // it. Later changes are picked up by the frame update, hence the Step calls below.
    EXPECT_FLOAT_EQ(backend.Find(source->voice())->gain, 0.5f);
    mixer->SetFloat("MusicVolume", -90.f);
    Step();
    EXPECT_EQ(backend.Find(source->voice())->gain, 0.f) << "off at the end of the frame it was switched off";
    mixer->SetFloat("MusicVolume", -6.0206f);
    source->volume = 1.f;
    Step();
    // The mixer level gives 0.5 and the source's volume is now 1, so the product is 0.5 again,
    // this time from the other factor.
    EXPECT_NEAR(backend.Find(source->voice())->gain, 0.5f, 1e-4f);
}

TEST_F(SourceTest, ApplicationPauseHoldsThePosition) {
    source->Play();
    StepSeconds(0.2);
    world.SetApplicationPaused(true);
    EXPECT_TRUE(backend.Find(source->voice())->paused);
    // Far longer than the 0.3 s left of the clip, so a position that kept moving during the pause
    // would have reached the end.
    StepSeconds(2.0);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(backend.Find(source->voice())->paused);
    EXPECT_TRUE(source->isPlaying()) << "the time in the background does not count";
    // 0.2 s before the pause and 0.35 s after it make 0.55 s of play, just past the end of the
    // clip.
    StepSeconds(0.35);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, CopiesHaveTheSettingsButNotThePlayback) {
    source->loop = true;
    source->volume = 0.25f;
    source->Play();
    Node* copy = engine::Instantiate(*node);
    auto* other = copy->GetComponent<AudioSource>();
    ASSERT_NE(other, source);
    EXPECT_EQ(other->clip, half);
    EXPECT_TRUE(other->loop);
    EXPECT_EQ(other->volume, 0.25f);
    EXPECT_FALSE(other->isPlaying());
    // A voice belongs to the one source that started it. If the copy took over the id, stopping
    // the copy would silence the original.
    EXPECT_EQ(other->voice(), 0u);
    EXPECT_EQ(backend.voices().size(), 1u);
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenEnabled) {
    Node* other = Node::Create("ambience");
    // The node is switched off first so that the clip and playOnAwake are set before the source is
    // enabled. SetActive(true) then starts the sound within the call, with no frame needed.
    other->SetActive(false);
    auto* s = other->AddComponent<AudioSource>();
    s->clip = half;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    other->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
