#pragma once

namespace roadhold {

// Registers every engine and game component type and asset kind, once, before content loads.
void RegisterAllModules();

}  // namespace roadhold
