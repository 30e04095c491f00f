#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Placement.h"

namespace roadhold {

// A scenario script: timed steps that drive the game and check it (docs/scenario-scripts.md).
class Scenario {
public:
    // Parses a script; nullopt with `error` set (file and JSON path) if it is malformed.
    static std::unique_ptr<Scenario> Load(const std::string& file, std::string& error);

    std::optional<int> startScene;
    std::optional<double> frameTime;
    std::optional<unsigned> seed;
    nlohmann::json prefs;  // written to the store before the first scene loads
    // A recorded session's frame times, one per frame; the run is as many frames long.
    std::vector<double> frameTimes;
    std::string platform;  // "android": the run plays on the pretend phone
    // Frames of varying length (a desktop window): "at" counts the frame times actually given.
    bool liveClock = false;

    // Runs every step due at the start of frame `frameIndex` (0-based) of `frameTime` seconds.
    void RunDue(int frameIndex, double frameTime);
    // The frame time of frame `frameIndex`: the recorded one, or `fallback`.
    double FrameTime(int frameIndex, double fallback) const;
    // Releases keys pressed by "key" steps one frame earlier.
    void ReleaseKeys();
    bool finished() const { return next_ >= steps_.size() && (!placement_ || placement_->done()); }
    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    struct Step {
        nlohmann::json data;
        size_t index;
        std::optional<double> at;
        std::optional<int> frame;
        bool done = false;
    };
    bool Due(const Step& s, int frameIndex, double now) const;
    void Run(const Step& s, double now);
    void Expect(const Step& s, double now);
    void Call(const Step& s, double now);
    void Fail(const Step& s, double now, const std::string& what);
    void Spawn(const Step& s, double now);
    void PressKey(const nlohmann::json& d);
    size_t pendingDue() const;
    double StartOf(int frameIndex, double frameTime) const;

    std::string file_;
    std::vector<Step> steps_;
    size_t next_ = 0;  // steps run so far
    std::vector<std::string> pressedKeys_;
    mutable std::vector<double> starts_;  // start time of each frame, from frameTimes
    double clock_ = 0;                    // live clock: the frame times given so far
    // The hand player a "deploy" step starts.
    std::unique_ptr<Placement> placement_;
    int passed_ = 0, failed_ = 0;
};

}  // namespace roadhold
