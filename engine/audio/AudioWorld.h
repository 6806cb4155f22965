// Per-world audio upkeep, once per frame at the end of the frame: playing sources pick up changes
// of their volume and mixer levels, and one-shots that have run their length release their voice.
#pragma once
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class AudioSource;

class AudioWorld final : public WorldService {
public:
    explicit AudioWorld(World& world);
    ~AudioWorld() override;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    size_t playingCount() const { return playing_.size(); }
    // The per-frame step (the frame loop calls it; tests may too).
    void Tick();

private:
    World& world_;
    World::SystemId system_ = 0;
    std::vector<AudioSource*> playing_;
};

}  // namespace engine
