// The settings tab of the home screen: the player's level with its experience bar and the tower
// health that level gives, the player's own avatar, and the music and sound switches.
//
// The avatar is the commander who stands on the player's tower in battle: a figure kept under the
// home scene's anchor `HomeMgr::trContainPlayerCharacter`, which is active only while this tab is
// shown, and drawn into "rawImageAvatar" through a render texture. Where no figure can be drawn (no
// anchor, no offscreen targets) the framed portrait "portrait" stands in.
#pragma once
#include "ui/framework/BaseUI.h"

namespace engine {
class Image;
class Node;
class RawImage;
class Text;
class Toggle;
}  // namespace engine

class UITabSetting : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UITabSetting)

    engine::Text* txtExp = nullptr;             // "txt_exp": "{0}/{1}" within the level
    engine::Text* txtLevelPlayer = nullptr;     // "txt_level_player": "Level {0}/100"
    engine::Text* txtHealth = nullptr;          // "txt_health": the level's tower health
    engine::Image* imgLevelProgress = nullptr;  // "exp_progress": filled 0..1 within the level
    engine::Toggle* toggleMusic = nullptr;      // "ToggleMusic"
    engine::Toggle* toggleSound = nullptr;      // "ToggleSound"
    engine::RawImage* rawImageAvatar = nullptr; // "rawImageAvatar": the commander, drawn from the anchor
    engine::Image* imgPortrait = nullptr;       // "portrait": the framed portrait standing in for it

    // The template of the commander figure placed under the anchor.
    static constexpr const char* kAvatarTemplate = "Home/PlayerAvatar";

    // The level reached with `value` experience in total; past the level table nothing changes.
    void UpdateUIExp(int value);
    // The bare level number, for a change of the stored player level.
    void UpdateUILevelPlayer(int value);

protected:
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void OnFirstFrame() override;
    void OnShown() override;
    void OnHidden() override;

private:
    // Shows the anchor and draws its figure into the avatar frame (placing the figure there first).
    void ShowAvatar();
    static void HideAvatar();
    // Slides the switch's knob to its side, at once or with a short move.
    static void PlaceKnob(engine::Toggle* toggle, bool animate);

    engine::Node* trPlayerCard_ = nullptr;  // "playerCard"
    engine::Node* trSoundCard_ = nullptr;   // "soundCard"
    const engine::Node* avatarPrefab_ = nullptr;
};
