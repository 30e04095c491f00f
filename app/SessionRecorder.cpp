/*
 * Collects a session in memory and writes it as one JSON script at the end. The constructor saves
 * the starting state and subscribes to the input feed; BeforeFrame then sets the frame number that
 * Fed stamps on each input step, so it must run before that frame's input. Checks and input go
 * into the same step list in the order they happen. Nothing reaches the disk until Finish, which
 * adds the closing checks.
 */
#include "app/SessionRecorder.h"

#include <fstream>

#include "app/ScriptPath.h"
#include "platform/services/Prefs.h"

namespace roadhold {

using nlohmann::json;
using namespace platform;

namespace {

// What drifts first when a replay goes wrong; checked every few frames.
const std::vector<std::string> kRunningChecks = {"GameManager.currentLevel", "GameManager.coinCount",
                                                 "GameManager.moneyCount", "Time.time"};

// The star objects are checked only here, after the last frame, and not in the running checks.
const std::vector<std::string> kFinalChecks = {"GameManager.currentLevel",
                                               "GameManager.coinCount",
                                               "GameManager.moneyCount",
                                               "GameManager.activeStars[0].activeSelf",
                                               "GameManager.activeStars[1].activeSelf",
                                               "GameManager.activeStars[2].activeSelf",
                                               "Time.time"};

// A read value as the script's JSON; null for what a script cannot compare.
json AsJson(const ScriptValue& v) {
    if (v.isBool()) return v.boolean();
    if (v.isNumber()) return v.number();
    if (v.isString()) return v.string();
    return nullptr;
}

json Point(json step, Vector2 p) {
    step["x"] = p.x;
    step["y"] = p.y;
    return step;
}

}  // namespace

SessionRecorder::SessionRecorder(std::string file, unsigned seed, int startScene) : file_(std::move(file)) {
    script_["startScene"] = startScene;
    script_["seed"] = seed;
    json prefs = json::object();
    // Copies the store as it is now, so the recorder must be created before the game changes any
    // key.
    for (const auto& [key, value] : Prefs::values()) prefs[key] = value;
    script_["prefs"] = prefs;
    // The callback holds this, so the destructor has to remove it before the object goes away.
    Input::WatchFeed([this](const InputFeed& f) { Fed(f); });
}

SessionRecorder::~SessionRecorder() { Input::WatchFeed(nullptr); }

void SessionRecorder::BeforeFrame(int frame, double frameTime) {
    frame_ = frame;
    // The engine steps in float: recording the float keeps the replay's steps the same.
    frameTimes_.push_back(static_cast<float>(frameTime));
    // Frame 0 has no check; the first come at frames 30 and 60, before that frame's input is fed.
    if (frame > 0 && frame % kCheckEvery == 0) Check(frame, kRunningChecks);
}

void SessionRecorder::Check(int frame, const std::vector<std::string>& selectors) {
    for (const std::string& sel : selectors) {
        Cursor c = Resolve(sel);
        // A selector that resolves to nothing at this moment is skipped instead of recorded as a
        // failure.
        if (c.kind == Cursor::Kind::None) continue;
        json want = AsJson(c.Read());
        if (want.is_null()) continue;
        steps_.push_back({{"frame", frame}, {"expect", sel}, {"equals", want}});
    }
}

void SessionRecorder::Fed(const InputFeed& f) {
    json step = {{"frame", frame_}};
    switch (f.kind) {
        case InputFeed::Kind::MouseMove:
            // Remembered because button steps take their position from the last move, not from
            // their own event.
            mouse_ = f.position;
            step["pointer"] = "move";
            steps_.push_back(Point(step, f.position));
            break;
        case InputFeed::Kind::MouseButton:
            // The scripts drive the left button only, the one the game reads.
            if (f.id != 0) return;
            step["pointer"] = f.down ? "down" : "up";
            steps_.push_back(Point(step, mouse_));
            break;
        case InputFeed::Kind::TouchDown:
        case InputFeed::Kind::TouchMove:
            step["touch"] = f.kind == InputFeed::Kind::TouchDown ? "down" : "move";
            step["id"] = f.id;
            steps_.push_back(Point(step, f.position));
            break;
        case InputFeed::Kind::TouchUp:
            step["touch"] = "up";
            step["id"] = f.id;
            steps_.push_back(step);
            break;
        case InputFeed::Kind::Key:
            step["key"] = f.key;
            step["state"] = f.down ? "down" : "up";
            steps_.push_back(step);
            break;
    }
}

bool SessionRecorder::Finish(std::string& error) {
    // One past the last recorded frame when frames count from 0: after 100 frames, 0 to 99, the
    // final checks carry frame 100.
    int end = static_cast<int>(frameTimes_.size());
    Check(end, kFinalChecks);
    // Each key in the store at the end gets its own check, including keys the session itself
    // created.
    for (const auto& [key, value] : Prefs::values())
        steps_.push_back({{"frame", end}, {"expect", "prefs." + key}, {"equals", value}});
    script_["frameTimes"] = frameTimes_;
    script_["steps"] = steps_;
    std::ofstream out(file_);
    out << script_.dump(1) << "\n";
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    out.close();
    if (!out) {
        error = "cannot write the recording to " + file_;
        return false;
    }
    return true;
}

}  // namespace roadhold
