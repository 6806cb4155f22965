// What the root needs of the display: the screen's pixel size, its resolution, full-screen and
// frame-rate requests, and the main camera's orthographic size. The window layer provides the real
// screen; headless runs and tests use HeadlessScreen and HeadlessCamera.
#pragma once

namespace TalvexFramework {

class IScreenPort {
public:
    virtual ~IScreenPort() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

class ICameraPort {
public:
    virtual ~ICameraPort() = default;
    virtual float orthographicSize() const = 0;
};

// A screen of a given pixel size that applies and remembers what it is asked.
class HeadlessScreen final : public IScreenPort {
public:
    HeadlessScreen(int width = 1920, int height = 1080) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void SetResolution(int width, int height, bool fullScreen) override {
        width_ = width;
        height_ = height;
        fullScreen_ = fullScreen;
    }
    void SetFullScreen(bool on) override { fullScreen_ = on; }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    bool fullScreen() const { return fullScreen_; }
    int targetFrameRate() const { return targetFrameRate_; }

private:
    int width_, height_;
    bool fullScreen_ = false;
    int targetFrameRate_ = -1;
};

// The home camera's pose until the scene provides its own camera.
class HeadlessCamera final : public ICameraPort {
public:
    explicit HeadlessCamera(float orthographicSize = 9.f) : size_(orthographicSize) {}
    float orthographicSize() const override { return size_; }
    void SetOrthographicSize(float size) { size_ = size; }

private:
    float size_;
};

}  // namespace TalvexFramework
