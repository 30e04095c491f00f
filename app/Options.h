#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/SavedProgress.h"

namespace roadhold {

struct Options {
    bool help = false;
    bool headless = false;
    bool checkContent = false;
    std::vector<std::string> formatLevels;  // level files to rewrite in the level writer's layout
    bool development = false;
    bool memoryStore = false;
    bool autoplay = false;
    int firstLevel = 1, lastLevel = game::kMaxLevel;
    std::string skill = "good";
    int seeds = 1;
    double levelTimeLimit = 900;  // game seconds after which autoplay gives a level up
    std::string contentDir;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    std::string capture;
    std::vector<std::pair<int, int>> sizes;     // window sizes the screenshot is taken at, first one first
    std::optional<std::pair<int, int>> window;  // the window's size
    std::optional<double> frameReportFrom;      // seconds of play before the window's frames are timed
    bool profilePasses = false;                 // the frame report times each render pass apart
    std::string record;                         // the desktop session is written here as a scenario script
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<double> after;
    std::optional<unsigned> seed;
    std::optional<double> frameTime;
    std::optional<double> maxSeconds;  // of real time, for a headless run or autoplay
    // The fraction of the window's pixels the world is drawn at (--quality, --render-scale).
    float renderScale = 1;
    bool lowQuality = false;  // --quality low: cheaper shadows too
};

// The world's render scale at --quality low: a quarter of the pixels to shade.
constexpr float kLowQualityRenderScale = 0.5f;

// Seconds per simulated frame a run accepts: a shorter step never gets anywhere, a longer one
// tunnels bullets through their targets.
constexpr double kMinFrameTime = 1e-4;
constexpr double kMaxFrameTime = 1.0;
constexpr const char* kFrameTimeRange = "a number of seconds from 0.0001 to 1";

// Parses argv; on a bad flag returns nullopt with `error` set to one clear line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* HelpText();

}  // namespace roadhold
