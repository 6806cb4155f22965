// The scripted first-run player: from a fresh profile it follows the tutorial's hand through all
// thirteen steps with scripted input, as a new player would. It taps the highlight in tap steps,
// drags from the card to its place in drag steps, plays the tutorial battle with the battle bot (or
// plays nothing, and loses it), takes the result popup home, and ends once the second level's
// battle has begun with the tutorial over. A step that does not move on after a few tries, or a
// screen that never comes, ends it as failed, naming the step.
//
//   Morrowfen::TutorialAutoplay player({.playBattle = true, .onStep = [](const std::string& name) {...}});
//   each frame:  if (player.Update(root)) ... player.failed(), player.summary()
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace engine {
class ScriptedInput;
}
namespace TalvexFramework {
class GameMgr;
}

namespace Morrowfen {

class UITutorial;

struct TutorialAutoplayOptions {
    bool playBattle = true;     // false: the bot plays no card in the tutorial battle
    double giveUpSeconds = 30;  // real seconds without progress before the run fails
    // Once per step, when its highlight has settled and before the player acts: "03_ClickTabCard".
    std::function<void(const std::string& name)> onStep;
};

class TutorialAutoplay {
public:
    explicit TutorialAutoplay(TutorialAutoplayOptions options = {});
    ~TutorialAutoplay();
    TutorialAutoplay(const TutorialAutoplay&) = delete;
    TutorialAutoplay& operator=(const TutorialAutoplay&) = delete;

    // Call after every frame with the running root; true once the run is over (or failed).
    bool Update(TalvexFramework::GameMgr* root);
    bool done() const { return phase_ == Phase::Done; }
    bool failed() const { return failed_; }
    const std::string& summary() const { return summary_; }
    // The steps the player acted on, in order.
    const std::vector<TutorialStep>& stepsDone() const { return stepsDone_; }
    // Whether the tutorial battle was won.
    bool wonTutorialBattle() const { return won_; }

private:
    enum class Phase { WaitLoading, Follow, Battle, Result, Done };
    bool Follow(TalvexFramework::GameMgr& root);
    bool Battle(TalvexFramework::GameMgr&);
    bool Result(TalvexFramework::GameMgr& root);
    void Act(UITutorial& overlay, TutorialStep step);
    bool Fail(const std::string& why);
    void Enter(Phase p);
    double InPhase() const;

    TutorialAutoplayOptions options_;
    Phase phase_ = Phase::WaitLoading;
    double since_ = 0.0;          // real time the phase began
    double stepSince_ = 0.0;      // real time the current step (or its pointer) was first seen
    double lastAct_ = -1.0;       // real time of the last action on the current step
    TutorialStep seenStep_ = TutorialStep::None;
    const void* seenFocus_ = nullptr;
    int tries_ = 0;
    bool shot_ = false, opened_ = false, won_ = false, failed_ = false;
    std::string summary_;
    std::vector<TutorialStep> stepsDone_;
    std::unique_ptr<engine::ScriptedInput> input_;
};

}  // namespace Morrowfen
