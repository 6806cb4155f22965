/*
 * Checks that a sound which cannot be loaded costs one log line and no playback. A missing
 * resource and several malformed files are each requested more than once while the log is
 * captured, so a repeated report would be counted. The failed clip is also given to a source and
 * played over several frames, with the null backend confirming that no voice was started.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"

namespace {

class MissingSoundTest : public ::testing::Test, protected audiotest::AudioWorldFixture {};

TEST_F(MissingSoundTest, MissingResourceIsLoggedOnceAndPlaysNothing) {
    audiotest::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(engine::AudioClip::LoadResource("Sounds/noSuchSound"));
    EXPECT_EQ(log.Count("Sounds/noSuchSound"), 1) << "one line however often it is asked for";

    auto* source = engine::Node::Create("speaker")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::LoadResource("Sounds/noSuchSound");
    for (int i = 0; i < 3; ++i) {
        source->Play();
        Step();
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.playCount(), 0);
    EXPECT_EQ(source->clipLength(), 0.0);
    // Counts every captured line, not just those with the sound's name, so a complaint from Play
    // about the empty clip would fail here too.
    EXPECT_EQ(log.lines.size(), 1u) << "playing a clip that never loaded adds nothing to the log";
}

TEST_F(MissingSoundTest, UnreadableFilesAreReportedOnceWithTheirReason) {
    const auto dir = audiotest::ScratchDir();
    struct Case {
        const char* name;
        // A std::string with an explicit length where needed, because the WAV headers contain zero
        // bytes and a plain C string would end at the first one.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"garbage.wav", "this is not audio", "not a RIFF/WAVE file"},
        {"float.wav",
         std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x20\0data\0\0\0\0", 44),
         "only 16-bit PCM"},
        {"nodata.wav", std::string("RIFF\x04\0\0\0WAVE", 12), "no data chunk"},
    };
    for (auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before Load opens the file.
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        // A fresh capture for each row starts the count from zero, and its destructor removes the
        // sink before the next one is installed.
        audiotest::LogCapture log;
        EXPECT_FALSE(engine::AudioClip::Load(dir / c.name));
        EXPECT_FALSE(engine::AudioClip::Load(dir / c.name));
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
}

}  // namespace
