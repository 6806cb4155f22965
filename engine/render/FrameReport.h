// Frame times of a run (wall clock) and the draw calls of each frame, summed up at its end: median,
// 95th and 99th percentile and the worst frame with its number. `--frame-report` prints it.
#pragma once
#include <string>
#include <vector>

namespace engine {

class FrameReport {
public:
    struct Summary {
        long frames = 0;
        double median = 0, p95 = 0, p99 = 0, worst = 0;  // seconds
        long worstFrame = 0;                              // 1 is the first frame
        double drawCallsMedian = 0;
        int drawCallsMax = 0;
        std::vector<long> slowFrames;  // numbers of the frames over twice the median, first ones first
    };

    void Add(double seconds, int drawCalls);
    long frames() const { return static_cast<long>(seconds_.size()); }

    // Names the frames from the next one on in the report being recorded, if any (the game marks
    // "battle" as it enters one): the run's report then also gives the figures from that frame on.
    static void Mark(const std::string& name);
    struct Section {
        std::string name;
        long first;  // frame number of the section's first frame
    };
    const std::vector<Section>& sections() const { return sections_; }
    // The report that Mark writes into (the host sets it while it records one; null: none).
    static void SetRecording(FrameReport* report);
    // Frames from `first` on (1 is the first frame); the others are left out of the figures.
    Summary Summarise(long first = 1) const;
    // "frames 600: median 4.10 ms, p95 ..., worst 9.30 ms (frame 12); draw calls median 9, max 14;
    // over 2x median: frames 1 12"
    static std::string Format(const Summary& s);

private:
    std::vector<double> seconds_;
    std::vector<int> drawCalls_;
    std::vector<Section> sections_;
};

}  // namespace engine
