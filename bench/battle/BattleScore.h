#pragma once
#include <cstdint>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace game::battle {

// The battle's tallies, and its own count of frames and physics steps. It runs before everyone
// else in each step, so `steps` names the current step while units and bullets act.
class BattleScore : public platform::Component {
public:
    int shots = 0, hits = 0, deaths = 0;
    int enters = 0, exits = 0;
    int frames = 0, steps = 0;

    void FixedUpdate() override { ++steps; }
    void Update() override { ++frames; }

    static void Reflect(platform::TypeBuilder<BattleScore>& r) {
        r.Order(-100)
            .Field("shots", &BattleScore::shots)
            .Field("hits", &BattleScore::hits)
            .Field("deaths", &BattleScore::deaths)
            .Field("enters", &BattleScore::enters)
            .Field("exits", &BattleScore::exits);
    }
};

}  // namespace game::battle
