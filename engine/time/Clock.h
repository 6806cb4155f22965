// Where the frame loop reads the time from: the system clock in the game, a virtual clock in tests.
#pragma once

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public IClock {
public:
    double Now() const override;
};

// A clock that only moves when told to: tests and headless runs step it by a fixed dt per frame.
class VirtualClock final : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace engine
