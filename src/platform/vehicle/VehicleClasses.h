#pragma once

namespace bl {

class Registry;

// Registers the vehicle and autopilot classes, so scene files can name them, and the
// driving-controls mode as the static "DrivingControls.mode".
void registerVehicleClasses(Registry& registry);

}  // namespace bl
