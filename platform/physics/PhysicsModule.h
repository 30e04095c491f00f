#pragma once

namespace platform {

// Registers every physics component type and the "physics" section of project.json.
void RegisterPhysicsModule();

}  // namespace platform
