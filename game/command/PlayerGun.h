#pragma once
#include "game/command/PlayerWeapon.h"

namespace game {

// The player's mounted gun: 50 coins buy ten seconds of rapid fire where the camera looks.
class PlayerGun : public PlayerWeapon<PlayerGun> {
public:
    static bool& AimFlag(CamCam& cam) { return cam.playerGunIsOn; }
    static void Switch(GameManager& gm, bool state) { gm.GunState(state); }

    static void Reflect(platform::TypeBuilder<PlayerGun>& r) { ReflectWeapon(r); }
};

}  // namespace game
