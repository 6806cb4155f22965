// Pacing of a windowed run, so the game spends no more battery than the player can see: frames at
// the game's target rate capped by the display's refresh, a slow rate while the window is in the
// background (input and window events are still served), and nothing drawn while minimised.
// Headless runs do not pace: they step a fixed dt as fast as the machine goes.
//
// It only does the arithmetic on wall-clock seconds; the host sleeps for what it answers.
#pragma once

namespace engine {

class FramePacer {
public:
    enum class WindowState { Focused, Unfocused, Minimised };
    // The rate while the window is unfocused or minimised.
    static constexpr int kBackgroundRate = 10;
    // The rate when the game asks for none and the display does not say.
    static constexpr int kDefaultRate = 60;

    // <= 0: the game asks for no particular rate.
    void SetTargetFrameRate(int fps) { target_ = fps; }
    // <= 0: the display's refresh is unknown.
    void SetRefreshRate(int hz) { refresh_ = hz; }
    void SetWindowState(WindowState s) { state_ = s; }
    WindowState windowState() const { return state_; }

    // Frames a second in the current state.
    int rate() const;
    double interval() const { return 1.0 / rate(); }
    // Minimised windows are not drawn (nor presented).
    bool drawing() const { return state_ != WindowState::Minimised; }

    // The frame starting at `now` is the first of a new run of frames.
    void Restart(double now) { next_ = now; }
    // A frame ended at `now`: the seconds to wait before the next one starts (0: start at once).
    // A loop that fell far behind (a hitch) starts over instead of hurrying to catch up.
    double EndFrame(double now);

private:
    int target_ = -1;
    int refresh_ = 0;
    WindowState state_ = WindowState::Focused;
    double next_ = 0.0;
};

}  // namespace engine
