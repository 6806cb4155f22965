// The loading cover's progress: runs when the cover appears, calls actionInScene, holds the cover
// at least timeFakeLoading seconds of game time, fills the progress bar while the game loads, and
// calls actionOutScene when the cover goes away.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Text;
}

namespace TalvexFramework {

class LoadingMgr : public engine::Component {
public:
    ENGINE_COMPONENT(LoadingMgr)

    static inline std::string targetSceneName;  // "" means "Home"
    static inline std::function<void()> actionInScene;
    static inline std::function<void()> actionOutScene;
    float timeFakeLoading = 0.6f;
    float percentFakeLoading = 0.96f;  // kept for the loading scene's interface; no step reads it
    // Seconds the whole load is expected to take (the start-up's loading phase), for the bar.
    float expectedSeconds = 2.5f;

    // 0..1 shown by the bar.
    float progress() const { return progress_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override {
        bar_ = map.Remap(bar_);
        label_ = map.Remap(label_);
    }

private:
    engine::Routine ieLoading();
    void ShowProgress(float p);
    float progress_ = 0.f;
    engine::Image* bar_ = nullptr;  // the cover's "imgFill" and "txt_progress", when it has them
    engine::Text* label_ = nullptr;
};

}  // namespace TalvexFramework
