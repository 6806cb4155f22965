/*
 * Tests how volume levels in decibels become the gain a sound plays at. The conversion functions
 * come first, then a mixer built in code with two groups under one master, then mixers read from
 * JSON, including the error text for bad input. Levels are set by exposed parameter name, and
 * results are read as a group's effective gain, which multiplies in the gains of its parents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"

using engine::AudioMixer;

// Gain is 10 to the power of db/20, so -20 dB gives 0.1 and -40 dB gives 0.01. From -80 dB
// downwards the result is zero instead of a tiny remainder, which is why -79.9 and -80 are both in
// the table.
TEST(DecibelConversion, MapsLevelsToLinearGainWithSilenceAtTheFloor) {
    struct Case {
        float db, gain;
    } cases[] = {
        {0.f, 1.f}, {-6.0206f, 0.5f}, {-20.f, 0.1f}, {-40.f, 0.01f}, {-50.f, 0.0031623f},
        {6.0206f, 2.f}, {-79.9f, 1.0116e-4f}, {-80.f, 0.f}, {-90.f, 0.f}, {-1000.f, 0.f},
    };
    for (auto c : cases) {
        // The tolerance is a thousandth of the expected gain, so quiet levels are checked as
        // strictly as loud ones. The added 1e-9 keeps it above zero for the silent rows.
        EXPECT_NEAR(engine::DecibelsToLinear(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
    }
    // NaN compares false with everything, so a simple "at or below the floor" test would let it
    // through. This case pins the result to silence.
    EXPECT_EQ(engine::DecibelsToLinear(NAN), 0.f) << "a broken level is silence, not noise";
    EXPECT_NEAR(engine::LinearToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(engine::LinearToDecibels(0.f), engine::kSilentDecibels);
}

// A small tree, with Music and SFX side by side under Master. The members are initialised in the
// order they are declared, so mixer must stay first and master must come before its two children.
class MixerTest : public ::testing::Test {
protected:
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>("Test");
    engine::AudioMixerGroup* master = mixer->AddGroup("Master");
    engine::AudioMixerGroup* music = mixer->AddGroup("Music", master);
    engine::AudioMixerGroup* sfx = mixer->AddGroup("SFX", master);
    void SetUp() override {
        mixer->ExposeParameter("MusicVolume", music);
        mixer->ExposeParameter("SoundVolume", sfx);
    }
};

TEST_F(MixerTest, ExposedParameterSetsOnlyItsGroupAndNestsUnderItsParents) {
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -20.f));
    float db = 1.f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -20.f);
    EXPECT_NEAR(music->EffectiveGain(), 0.1f, 1e-5f);
    EXPECT_EQ(sfx->EffectiveGain(), 1.f) << "the effects group is untouched";

    master->mixer().ExposeParameter("MasterVolume", master);
    mixer->SetFloat("MasterVolume", -6.0206f);
    // Music is still at -20 dB from above, so its gain is 0.1 times the master's 0.5, which makes
    // 0.05. SFX has no level of its own and plays at the master's 0.5.
    EXPECT_NEAR(music->EffectiveGain(), 0.05f, 1e-4f) << "a child plays at its own gain times its parent's";
    EXPECT_NEAR(sfx->EffectiveGain(), 0.5f, 1e-4f);
}

TEST_F(MixerTest, OffLevelSilencesTheGroup) {
    // -90 lies below the silent floor, so the gain is compared with exactly zero. Going back to 0
    // dB must restore full gain, with nothing left over from the silence.
    mixer->SetFloat("SoundVolume", -90.f);
    EXPECT_EQ(sfx->EffectiveGain(), 0.f);
    mixer->SetFloat("SoundVolume", 0.f);
    EXPECT_EQ(sfx->EffectiveGain(), 1.f);
}

TEST_F(MixerTest, UnknownParameterChangesNothingAndSaysSo) {
    const auto before = mixer->version();
    EXPECT_FALSE(mixer->SetFloat("musicvolume", -90.f)) << "parameter names are exact";
    float db = 7.f;
    EXPECT_FALSE(mixer->GetFloat("Nope", db));
    // A failed GetFloat leaves the caller's variable alone, so the 7 set above must survive.
    EXPECT_EQ(db, 7.f);
    EXPECT_EQ(music->EffectiveGain(), 1.f);
    EXPECT_EQ(mixer->version(), before);
    mixer->SetFloat("MusicVolume", -3.f);
    EXPECT_GT(mixer->version(), before) << "live sources notice level changes through the version";
}

TEST_F(MixerTest, GroupHandleKeepsTheMixerAlive) {
    auto handle = mixer->GroupHandle("Music");
    ASSERT_TRUE(handle);
    EXPECT_FALSE(mixer->GroupHandle("Voices"));
    std::weak_ptr<AudioMixer> weak = mixer;
    // Drops the fixture's own reference, leaving the handle as the only owner. The raw group
    // pointers in the fixture own nothing and do not count.
    mixer.reset();
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(handle->name(), "Music");
}

TEST(MixerJson, ReadsGroupsAndExposedParameters) {
    std::string error;
    auto m = AudioMixer::FromJsonText(
        R"({"groups":[{"name":"Master","volume":-6},{"name":"Music","parent":"Master"}],
            "exposed":[{"name":"MusicVolume","group":"Music"}]})",
        "Mix.json", error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->SetFloat("MusicVolume", -6.f));
    // Gains multiply, so decibels add: -6 on Master and -6 on Music make -12 in all. Both the
    // level from the file and the one set afterwards have to count.
    EXPECT_NEAR(m->FindGroup("Music")->EffectiveGain(), engine::DecibelsToLinear(-12.f), 1e-6f);
}

// Each row must yield an empty mixer and an error holding the given location. Faults in the
// content are placed by JSON path, and faults in the syntax by line and column: the unfinished
// text is 12 characters long, so its error is at column 13.
TEST(MixerJson, FaultsNameTheFileAndTheJsonLocation) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"groups":[{"name":"Master"},{"parent":"Master"}]})", "Mix.json: /groups/1"},
        {R"({"groups":[{"name":"Music","parent":"Master"}]})", "Mix.json: /groups/0/parent"},
        {R"({"groups":[{"name":"A","volume":"loud"}]})", "Mix.json: /groups/0/volume"},
        {R"({"groups":[{"name":"A"}],"exposed":[{"name":"V","group":"B"}]})", "Mix.json: /exposed/0/group"},
        {R"({"groups":[{"name":"A"}],"exposed":[{"group":"A"}]})", "Mix.json: /exposed/0"},
        {R"({"groups": [)", "Mix.json: line 1, column 13"},
        // numbers too large for a double or for the decibels of a group
        {R"({"groups":[{"name":"A","volume":1e400}]})", "Mix.json: line 1, column 33 (/groups/0/volume): number overflow"},
        {R"({"groups":[{"name":"A","volume":-1e300}]})", "Mix.json: /groups/0/volume: out of range"},
        {R"([1,2])", "Mix.json: /"},
    };
    for (auto c : cases) {
        std::string error;
        EXPECT_FALSE(AudioMixer::FromJsonText(c.text, "Mix.json", error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << "got: " << error;
    }
}

TEST(MixerJson, ShippedMainMixerExposesBothVolumes) {
    auto m = AudioMixer::LoadResource("MainMixed");
    ASSERT_TRUE(m);
    float db = 1.f;
    EXPECT_TRUE(m->GetFloat("MusicVolume", db));
    EXPECT_TRUE(m->GetFloat("SoundVolume", db));
    EXPECT_NE(m->FindGroup("Music"), m->FindGroup("SFX"));
    // Compares pointers: a second load by the same name has to return the mixer already loaded, so
    // a level set through one user is seen by the others.
    EXPECT_EQ(AudioMixer::LoadResource("MainMixed"), m) << "loaded once for the run";
}
