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

    // Runs every step due at the start of frame `frameIndex` (0-based) of `frameTime` seconds.
    void RunDue(int frameIndex, double frameTime);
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
    bool Due(const Step& s, int frameIndex, double frameTime) const;
    void Run(const Step& s, double now);
    void Expect(const Step& s, double now);
    void Call(const Step& s, double now);
    void Fail(const Step& s, double now, const std::string& what);

    std::string file_;
    std::vector<Step> steps_;
    size_t next_ = 0;  // steps run so far
    std::vector<size_t> order_;
    double orderFrameTime_ = 0;
    size_t cursor_ = 0;
    std::vector<std::string> pressedKeys_;
    // The hand player a "deploy" step starts.
    std::unique_ptr<Placement> placement_;
    int passed_ = 0, failed_ = 0;
};

}  // namespace roadhold
