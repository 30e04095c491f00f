#pragma once
#include <deque>
#include <map>
#include <vector>

#include "app/Sight.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace roadhold {

// Plays a level's battle hand through the pointer alone, as a player would: it drags whichever
// unit card is affordable onto the next free spot of a defence laid out from the level's own
// roads, sends a unit to any enemy that has stood still for a while (a tower gunner at his post,
// a rocket trooper at his firing distance), and drags the field to bring a spot into view first.
// Everything it decides comes from what the screen shows (the roads, the enemies, the hand's
// locks), so retuning a level changes the play, not the script.
class Placement {
public:
    // `every`: seconds between two plays; `until`: scenario time after which it stops.
    Placement(double every, double until) : every_(every), until_(until) {}

    // Called at the start of every frame, before the frame runs.
    void Frame(double now);
    // The level is over (won or lost) or the time is up.
    bool done() const { return done_; }
    // A spot that needs a unit now, or false; `now` is in seconds, to tell standing enemies.
    bool NextSpot(platform::Vector3& spot, double now);
    // The same, deciding from the enemies the player sees rather than from all of them.
    bool NextSpot(platform::Vector3& spot, double now, const std::vector<Sighting>& enemies);

private:
    struct PointerEvent {
        enum Kind { Down, Move, Up, Wait } kind;
        platform::Vector2 at;
    };
    void Plan(double now);
    void Drag(platform::Vector2 from, platform::Vector2 to, int holdFrames);

    double every_, until_;
    double nextPlay_ = 0;
    bool done_ = false;
    bool started_ = false;
    int nextCard_ = 0;
    std::deque<PointerEvent> pointer_;
    // Where and since when each enemy on the field has been standing.
    struct Seen {
        platform::Vector3 at;
        double since;
    };
    std::map<const void*, Seen> enemies_;
};

}  // namespace roadhold
