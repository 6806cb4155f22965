// One level button of the campaign map: the level it shows now and its parts. Its direct children
// are "txt_level" (the world-space label), "active" (the unlocked face) and the reward markers
// "reward_gold_chest", "reward_rare_chest" and "reward_gem"; the map's own art adds "done" (the
// beaten badge), "current" (the marker of the next level to play) and "lock", which a layout may
// leave out.
#pragma once
#include <string>

namespace engine {
class Node;
class TextMesh;
}  // namespace engine

class ModelLevelButton {
public:
    int level = 0;  // the campaign level index the button shows now
    engine::Node* trContain = nullptr;
    engine::TextMesh* txtLevel = nullptr;
    engine::Node* goActive = nullptr;
    engine::Node* rewardRareChest = nullptr;
    engine::Node* rewardGoldChest = nullptr;
    engine::Node* rewardGem = nullptr;
    engine::Node* goDone = nullptr;
    engine::Node* goCurrent = nullptr;
    engine::Node* goLock = nullptr;

    // Binds the parts of `button`; throws engine::AssetError (naming `layoutPath`, the button and
    // the part) when a required one is missing or is not what it should be.
    static ModelLevelButton Bind(engine::Node* button, const std::string& layoutPath);

    // Shows `level`: "Start" for level 0 (and below), else its number; unlocked up to the player's
    // progress; at most one reward marker, on levels still to beat. A button that keeps its level
    // while its state changes (a level just unlocked or beaten) animates into the new state;
    // relabelling to another level snaps, because the player sees the same level in the same place.
    void SetLevel(int level);
    // The label a level shows.
    static std::string LevelLabel(int level);

private:
    bool labelled_ = false;
};
