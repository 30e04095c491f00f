#pragma once
#include "game/command/PlayerWeapon.h"

namespace game {

// The player's rocket launcher: 80 coins buy ten seconds of slow, heavy shots whose blast does
// the damage; its rockets fly straight like the gun's bullets.
class PlayerRocket : public PlayerWeapon<PlayerRocket> {
public:
    static bool& AimFlag(CamCam& cam) { return cam.playerRocketIsOn; }
    static void Switch(GameManager& gm, bool state) { gm.RocketState(state); }

    static void Reflect(platform::TypeBuilder<PlayerRocket>& r) { ReflectWeapon(r); }
};

}  // namespace game
