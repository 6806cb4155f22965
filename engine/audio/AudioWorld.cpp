/*
 * Keeps the playing sources of a world and drops finished ones once a frame; the pointers are not
 * owned, so a source takes itself out through Stop when it is destroyed.
 */
#include "engine/audio/AudioWorld.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioWorld::AudioWorld(World& world) : world_(world) {
    system_ = world_.AddSystem(Phase::EndOfFrame, [this] { Tick(); }, -100);
}

AudioWorld::~AudioWorld() { world_.RemoveSystem(system_); }

void AudioWorld::Add(AudioSource* source) {
    if (std::find(playing_.begin(), playing_.end(), source) == playing_.end()) playing_.push_back(source);
}

void AudioWorld::Remove(AudioSource* source) { std::erase(playing_, source); }

void AudioWorld::Tick() {
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i];
        if (s->Tick()) {
            ++i;
        } else {
            // Not Stop(), which would erase the entry itself and leave the erase below to hit the
            // next source.
            s->Release();
            s->world_ = nullptr;
            playing_.erase(playing_.begin() + long(i));
        }
    }
}

}  // namespace engine
