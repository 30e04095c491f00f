#include "game/GameModule.h"

#include "game/army/AntitankController.h"
#include "game/army/AntitankSensor.h"
#include "game/army/FlameguyController.h"
#include "game/army/FlameguySensor.h"
#include "game/army/RiflemanController.h"
#include "game/army/RiflemanSensor.h"
#include "game/army/RocketmanController.h"
#include "game/army/RocketmanSensor.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/cards/ColliderCheck.h"
#include "game/combat/AreaDamager.h"
#include "game/combat/AreaDamagerEnemy.h"
#include "game/combat/BulletControllerEnemy.h"
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/BulletManagerSoldier.h"
#include "game/combat/BulletPlayerNoDamage.h"
#include "game/combat/EffectTimer.h"
#include "game/combat/Enabler.h"
#include "game/combat/FlameDamager.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/MineController.h"
#include "game/combat/PieceController.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PropController.h"
#include "game/combat/RagdollManager.h"
#include "game/combat/RocketController.h"
#include "game/combat/ScreamManager.h"
#include "game/combat/ShellManager.h"
#include "game/combat/TankShell.h"
#include "game/command/CamCam.h"
#include "game/command/CameraHolder.h"
#include "game/command/CameraMinimap.h"
#include "game/command/Rotator.h"
#include "game/command/WallState.h"
#include "game/enemies/APCsensorEnemy.h"
#include "game/enemies/BikeControllerEnemy.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/enemies/VehicleControllerEnemy.h"
#include "game/flow/AttackingState.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelFiles.h"
#include "game/flow/LevelLoader.h"
#include "platform/animation/AnimationModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/Reflection.h"
#include "platform/fx/FxModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/CoreModule.h"
#include "platform/ui/UiModule.h"

namespace game {

void RegisterGameModule() {
    RegisterLevelFiles();
    platform::RegisterType<Rotator>("Rotator");
    platform::RegisterType<GameManager>("GameManager");
    platform::RegisterType<LevelLoader>("LevelLoader");
    platform::RegisterType<EnemySpawner>("EnemySpawner");
    platform::RegisterType<AttackingState>("AttackingState");
    platform::RegisterType<CardManager>("CardManager");
    platform::RegisterType<CardState>("CardState");
    platform::RegisterType<Enabler>("Enabler");
    platform::RegisterType<EffectTimer>("EffectTimer");
    platform::RegisterType<BulletManagerSoldier>("BulletManagerSoldier");
    platform::RegisterType<BulletManagerEnemy>("BulletManagerEnemy");
    platform::RegisterType<ShellManager>("ShellManager");
    platform::RegisterType<BulletControllerPlayer>("BulletControllerPlayer");
    platform::RegisterType<BulletControllerEnemy>("BulletControllerEnemy");
    platform::RegisterType<BulletPlayerNoDamage>("BulletPlayerNoDamage");
    platform::RegisterType<RocketController>("RocketController");
    platform::RegisterType<TankShell>("TankShell");
    platform::RegisterType<AreaDamager>("AreaDamager");
    platform::RegisterType<AreaDamagerEnemy>("AreaDamagerEnemy");
    platform::RegisterType<FlameDamager>("FlameDamager");
    platform::RegisterType<MineController>("MineController");
    platform::RegisterType<RagdollManager>("RagdollManager");
    platform::RegisterType<PropController>("PropController");
    platform::RegisterType<PieceController>("PieceController");
    platform::RegisterType<ScreamManager>("ScreamManager");
    platform::RegisterType<HealthController>("HealthController");
    platform::RegisterType<HealthControllerEnemy>("HealthControllerEnemy");
    platform::RegisterType<PlayerBase>("PlayerBase");
    platform::RegisterType<CamCam>("CamCam");
    platform::RegisterType<CameraHolder>("CameraHolder");
    platform::RegisterType<CameraMinimap>("CameraMinimap");
    platform::RegisterType<WallState>("WallState");
    platform::RegisterType<ColliderCheck>("ColliderCheck");
    platform::RegisterType<TankControllerEnemy>("TankControllerEnemy");
    platform::RegisterType<VehicleControllerEnemy>("VehicleControllerEnemy");
    platform::RegisterType<BikeControllerEnemy>("BikeControllerEnemy");
    platform::RegisterType<APCsensorEnemy>("APCsensorEnemy");
    platform::RegisterType<RiflemanController>("RiflemanController");
    platform::RegisterType<RocketmanController>("RocketmanController");
    platform::RegisterType<FlameguyController>("FlameguyController");
    platform::RegisterType<AntitankController>("AntitankController");
    platform::RegisterType<RiflemanSensor>("RiflemanSensor");
    platform::RegisterType<RocketmanSensor>("RocketmanSensor");
    platform::RegisterType<FlameguySensor>("FlameguySensor");
    platform::RegisterType<AntitankSensor>("AntitankSensor");
}

void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterCoreModule();
    platform::RegisterPhysicsModule();
    platform::RegisterRenderModule();
    platform::RegisterAudioModule();
    platform::RegisterAnimationModule();
    platform::RegisterUiModule();
    platform::RegisterFxModule();
    RegisterGameModule();
}

}  // namespace game
