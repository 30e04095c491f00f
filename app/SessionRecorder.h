#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace roadhold {

// Writes a played session as a scenario script: the seed, the starting store, every frame's
// time, every piece of input in the frame it arrived, and checks of the game's state along the
// way and at the end, so that a replay that drifts fails and says where.
class SessionRecorder {
public:
    SessionRecorder(std::string file, unsigned seed, int startScene);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // At the start of each frame, before anything feeds its input.
    void BeforeFrame(int frame, double frameTime);
    // Adds the checks of the final state and writes the script; false (with `error`) if it
    // cannot be written.
    bool Finish(std::string& error);

    // Frames between two checks of the game's state.
    static constexpr int kCheckEvery = 30;

private:
    void Fed(const platform::InputFeed& f);
    void Check(int frame, const std::vector<std::string>& selectors);

    std::string file_;
    nlohmann::json script_;
    nlohmann::json steps_ = nlohmann::json::array();
    std::vector<double> frameTimes_;
    int frame_ = 0;
    platform::Vector2 mouse_;
};

}  // namespace roadhold
