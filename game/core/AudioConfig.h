// Resource path of each sound and music clip, and the mixer levels (decibels) of the volume switches.
#pragma once
#include <string_view>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

struct AudioConfig {
    static constexpr EnumArray<SoundID, std::string_view> dictAudioPaths = MakeEnumArray<SoundID, std::string_view>({
        {SoundID::MusicHome, "Musics/musicHome"},
        {SoundID::MusicGameplay, "Musics/musicGameplay"},
        {SoundID::SoundVictory, "Musics/soundVictory"},
        {SoundID::SoundFailed, "Musics/soundFailed"},
        {SoundID::SoundButtonClick, "Sounds/buttonClick"},
        {SoundID::CaptainRoar1, "Sounds/captainRoar1"},
        {SoundID::CaptainRoar2, "Sounds/captainRoar2"},
    });

    static constexpr float MIN_MUSIC_VOLUME = -50.f;
    static constexpr float MAX_MUSIC_VOLUME = 0.f;
    static constexpr float MIN_SFX_VOLUME = -50.f;
    static constexpr float MAX_SFX_VOLUME = 0.f;
    static constexpr float VOLUME_OFF = -90.f;
};

}  // namespace TalvexFramework
