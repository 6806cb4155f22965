/*
 * Plays sounds through AudioMgr in a world stepped by hand, and checks the voices that reach the
 * test backend, the mixer levels and the stored switches. Each sound has one shared instance;
 * PlaySound restarts it when its second argument is true, and otherwise plays a copy from a pool
 * that belongs to that instance's node. Music and effects run through separate mixer groups, so
 * each switch mutes its own side. A manager takes its starting levels from the default settings
 * store, which must therefore be in place before the manager is built.
 */
#include <gtest/gtest.h>

#include "../engine_audio/AudioTestSupport.h"
#include "core/AudioConfig.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"
#include "audio/AudioMgr.h"
#include "pool/SimplePool.h"

using TalvexFramework::AudioConfig;
using TalvexFramework::AudioMgr;
using TalvexFramework::PrefsMgr;

namespace {

class AudioMgrTest : public ::testing::Test, protected audiotest::AudioWorldFixture {
protected:
    engine::SettingsStore store;  // a fresh in-memory profile per test
    std::unique_ptr<AudioMgr> mgr;

    void SetUp() override {
        engine::SettingsStore::SetDefault(&store);
        mgr = std::make_unique<AudioMgr>(nullptr);
        Step();
    }
    void TearDown() override {
        // The manager goes first, while its store is still the default. The default is then
        // cleared because the store dies with the fixture, and the time scale is restored here so
        // that a paused test cannot leave later ones paused.
        mgr.reset();
        engine::SettingsStore::SetDefault(nullptr);
        engine::Time::SetTimeScale(1.f);
    }
    engine::AudioSource* Src(SoundID id) { return mgr->GetAudioSource(id); }
    // Counts by clip and not by source, so pooled copies of a sound are included along with its
    // shared instance.
    int Voices(SoundID id) { return backend.VoicesOf(*Src(id)->clip); }
    float Level(const char* parameter) {
        // A level no test expects: if the parameter is missing and the value stays as it is, the
        // caller's comparison fails as well.
        float db = 12345.f;
        EXPECT_TRUE(mgr->mainMixed->GetFloat(parameter, db));
        return db;
    }
};

TEST_F(AudioMgrTest, CreationNamesTheMixerAndMakesOneSilentInstancePerSound) {
    EXPECT_EQ(mgr->IDMixer_music, "MusicVolume");
    EXPECT_EQ(mgr->IDMixer_sound, "SoundVolume");
    EXPECT_TRUE(mgr->musicHomes.empty());
    EXPECT_TRUE(mgr->musicGameplays.empty());
    ASSERT_TRUE(mgr->mainMixed);
    EXPECT_EQ(mgr->dictAudiosource.size(), EnumCount<SoundID>());
    for (const auto& e : EnumEntries<SoundID>()) {
        SCOPED_TRACE(std::string(e.name));
        auto* s = Src(e.value);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->clip) << "every sound of the table was generated";
        EXPECT_FALSE(s->node()->activeSelf()) << "instances wait inactive";
        EXPECT_FALSE(s->isPlaying());
        const bool music = e.value == SoundID::MusicHome || e.value == SoundID::MusicGameplay;
        EXPECT_EQ(s->loop, music);
        ASSERT_TRUE(s->outputAudioMixerGroup);
        // The folder in the sound's path decides the mixer group. This is checked apart from
        // looping, so a sound under Musics/ need not be one of the two that loop.
        const bool musicGroup = std::string_view(AudioConfig::dictAudioPaths[e.value]).starts_with("Musics/");
        EXPECT_EQ(s->outputAudioMixerGroup->name(), musicGroup ? "Music" : "SFX");
    }
}

TEST_F(AudioMgrTest, IgnoreDuplicateRestartsTheSoundInsteadOfOverlappingIt) {
    const auto id = SoundID::SoundButtonClick;
    const double len = Src(id)->clipLength();
    // The two steps between the taps take 2/60 s, about 0.033 s, so a longer clip is sure to be
    // still sounding at the second tap.
    ASSERT_GT(len, 0.04);
    mgr->PlaySound(id, true);
    Step(2);
    mgr->PlaySound(id, true);  // a second tap while the first click still sounds
    EXPECT_EQ(Voices(id), 1) << "one click at a time";
    EXPECT_TRUE(Src(id)->node()->activeSelf());
    EXPECT_EQ(backend.playCount(), 2) << "the second tap did start the click again";
    // Counted from the first tap this is 2/60 + len - 1/60, one frame past the clip's end. Only a
    // restarted sound can still be playing here, and it has one frame left.
    StepSeconds(len - 1.0 / 60);
    EXPECT_TRUE(Src(id)->isPlaying()) << "measured from the restart";
    Step(2);
    EXPECT_FALSE(Src(id)->isPlaying());
    EXPECT_EQ(Voices(id), 0);
}

TEST_F(AudioMgrTest, WithoutIgnoreDuplicatePooledCopiesOverlapAndGoBackAfterTheClip) {
    const auto id = SoundID::CaptainRoar1;
    const double len = Src(id)->clipLength();
    engine::Node* shared = Src(id)->node();
    mgr->PlaySound(id, false);
    StepSeconds(0.2);
    mgr->PlaySound(id, false);
    EXPECT_EQ(Voices(id), 2) << "two roars overlap";
    EXPECT_FALSE(Src(id)->isPlaying()) << "the shared instance itself stays silent";
    // The pool is found by the shared node, which is the template the copies are made from.
    auto* pool = TalvexFramework::SimplePool::FindPool(shared);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->inactive.empty());

    // The time is now len + 0.1 s: the first copy has ended, while the second, started at 0.2 s,
    // has 0.1 s to go. The next wait of 0.3 s takes it past its end too.
    StepSeconds(len - 0.1);
    EXPECT_EQ(pool->inactive.size(), 1u) << "the first copy is back after its clip";
    StepSeconds(0.3);
    EXPECT_EQ(pool->inactive.size(), 2u);
    EXPECT_EQ(Voices(id), 0);

    // The copy at the back of the list is the one expected out next, so the list shrinks from 2 to
    // 1 and no third copy is made.
    engine::Node* reused = pool->inactive.back().Get();
    mgr->PlaySound(id, false);
    EXPECT_EQ(pool->inactive.size(), 1u);
    EXPECT_TRUE(reused->activeSelf()) << "the pool hands a returned copy out again";
    EXPECT_TRUE(reused->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(AudioMgrTest, SwitchesAreStoredAndSetTheirLevelAtOnce) {
    struct Case {
        // The setters are members and need a manager to be called on, while the stored values are
        // read through plain functions without one.
        void (AudioMgr::*set)(bool);
        bool (*stored)();
        const char* parameter;
        const char* key;
    } cases[] = {
        {&AudioMgr::MusicOn, &PrefsMgr::MusicOn, "MusicVolume", "music"},
        {&AudioMgr::SoundOn, &PrefsMgr::SoundOn, "SoundVolume", "sound"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.parameter);
        (mgr.get()->*c.set)(false);
        EXPECT_EQ(Level(c.parameter), AudioConfig::VOLUME_OFF);
        EXPECT_FALSE(c.stored());
        // The fallback 7 is neither 0 nor 1, so a key that was never written cannot pass for a
        // stored switch.
        EXPECT_EQ(store.GetInt(c.key, 7), 0);
        (mgr.get()->*c.set)(true);
        EXPECT_EQ(Level(c.parameter), 0.f);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(store.GetInt(c.key, 7), 1);
    }
}

TEST_F(AudioMgrTest, MusicOffSilencesPlayingMusicButNotTheEffects) {
    mgr->PlaySound(SoundID::MusicHome, true);
    mgr->PlaySound(SoundID::CaptainRoar2, true);
    mgr->MusicOn(false);
    Step();
    EXPECT_EQ(backend.Find(Src(SoundID::MusicHome)->voice())->gain, 0.f);
    EXPECT_GT(backend.Find(Src(SoundID::CaptainRoar2)->voice())->gain, 0.5f);
    EXPECT_TRUE(Src(SoundID::MusicHome)->isPlaying()) << "muted, not stopped: switching back resumes in time";
    mgr->MusicOn(true);
    Step();
    EXPECT_GT(backend.Find(Src(SoundID::MusicHome)->voice())->gain, 0.5f);
}

TEST_F(AudioMgrTest, VolumeAtOrBelowTheAudibleMinimumIsSilence) {
    // The limit is -50 dB and belongs to the silent side: -50 becomes -90, while -49.5 passes
    // unchanged.
    struct Case {
        float in, applied;
    } cases[] = {{-60.f, -90.f}, {-50.f, -90.f}, {-49.5f, -49.5f}, {-40.f, -40.f}, {-3.f, -3.f}, {0.f, 0.f}};
    for (auto c : cases) {
        mgr->MusicVolume(c.in);
        mgr->SoundVolume(c.in);
        EXPECT_EQ(Level("MusicVolume"), c.applied) << c.in;
        EXPECT_EQ(Level("SoundVolume"), c.applied) << c.in;
    }
}

TEST_F(AudioMgrTest, StoredSwitchesHoldFromTheStartOfTheNextRun) {
    mgr->MusicOn(false);
    mgr->SoundOn(true);
    // These levels must not survive: the next manager starts from the switches alone, at -90 for
    // music switched off and 0 for sound switched on, not at -20.
    mgr->MusicVolume(-20.f);
    mgr->SoundVolume(-20.f);
    mgr = std::make_unique<AudioMgr>(nullptr);  // the next start, same profile
    EXPECT_EQ(Level("MusicVolume"), -90.f);
    EXPECT_EQ(Level("SoundVolume"), 0.f);
}

TEST_F(AudioMgrTest, PlaySoundLoopStopsAfterRealTimeEvenInAPausedGame) {
    engine::Time::SetTimeScale(0.f);
    // This music loops, so its clip never ends by itself and only the 2 s limit can stop it. It
    // still plays at 1.9 s and is silent at 2.1 s, although game time stands still.
    mgr->PlaySoundLoop(SoundID::MusicGameplay, 2.f);
    auto* s = Src(SoundID::MusicGameplay);
    EXPECT_TRUE(s->node()->activeSelf());
    StepSeconds(1.9);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->node()->activeSelf()) << "stopping leaves the instance active";
}

TEST_F(AudioMgrTest, StopSoundStopsTheSharedSourceOnly) {
    mgr->PlaySound(SoundID::MusicHome, true);
    mgr->PlaySound(SoundID::MusicGameplay, true);
    mgr->StopSound(SoundID::MusicGameplay);
    EXPECT_FALSE(Src(SoundID::MusicGameplay)->isPlaying());
    EXPECT_TRUE(Src(SoundID::MusicGameplay)->node()->activeSelf());
    EXPECT_TRUE(Src(SoundID::MusicHome)->isPlaying());
    mgr->StopSound(SoundID::SoundVictory);  // never played: nothing happens
    // The one voice left is MusicHome's; the stopped music has given its own up.
    EXPECT_EQ(backend.voices().size(), 1u);
}

TEST_F(AudioMgrTest, AGoneInstanceIsMadeAgainOnFirstUse) {
    engine::Node* old = Src(SoundID::SoundVictory)->node();
    engine::Destroy(old);
    Step();
    // Looking a sound up reports the loss with null and does not rebuild the instance. StopSound
    // has to cope with that, and once PlaySound returns there is a new instance playing.
    EXPECT_EQ(Src(SoundID::SoundVictory), nullptr);
    mgr->StopSound(SoundID::SoundVictory);
    mgr->PlaySound(SoundID::SoundVictory, true);
    ASSERT_NE(Src(SoundID::SoundVictory), nullptr);
    EXPECT_TRUE(Src(SoundID::SoundVictory)->isPlaying());
}

TEST_F(AudioMgrTest, MissingSoundsAreLoggedOnceAndNeverStopTheGame) {
    // The search paths are shared by the whole process, so they are put back at the end for the
    // tests that follow.
    const auto saved = engine::AudioClip::SearchPaths();
    const auto empty = audiotest::ScratchDir() / "no_sounds_here";
    std::filesystem::create_directories(empty);
    engine::AudioClip::SetSearchPaths({empty, std::filesystem::path(MORROWFEN_ASSETS_DIR) / "audio"});
    {
        // The capture starts before the manager is built, so messages from its construction count
        // towards the one allowed per sound.
        audiotest::LogCapture log;
        AudioMgr silent(nullptr);
        // Each sound is asked for six times, in three ways over two rounds, yet may be logged
        // once.
        for (int round = 0; round < 2; ++round)
            for (const auto& e : EnumEntries<SoundID>()) {
                silent.PlaySound(e.value, true);
                silent.PlaySound(e.value, false);
                silent.PlaySoundLoop(e.value, 0.5f);
                Step();
            }
        // Long enough for the 0.5 s loops to run out, so their delayed stops are also exercised
        // without a clip.
        StepSeconds(1.0);
        for (const auto& e : EnumEntries<SoundID>())
            EXPECT_EQ(log.Count(std::string(AudioConfig::dictAudioPaths[e.value])), 1) << e.name;
        // Together with the count per sound, this total rules out any other message.
        EXPECT_EQ(log.lines.size(), EnumCount<SoundID>());
        EXPECT_TRUE(backend.voices().empty());
    }
    engine::AudioClip::SetSearchPaths(saved);
}

}  // namespace
