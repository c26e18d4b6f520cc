/*
 * Adds the vehicle component types to the registry it is handed, each under its own class name as
 * text, and then exposes one setting.
 */
#include "platform/vehicle/VehicleClasses.h"

#include "platform/core/Registry.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/Waypoint.h"
#include "platform/vehicle/WaypointPath.h"

namespace bl {

void registerVehicleClasses(Registry& registry) {
    registry.add<VehicleController>("VehicleController");
    registry.add<VehicleSounds>("VehicleSounds");
    registry.add<DrivingControls>("DrivingControls");
    registry.add<FollowCamera>("FollowCamera");
    registry.add<WaypointPath>("WaypointPath");
    registry.add<Waypoint>("Waypoint");
    registry.add<Autopilot>("Autopilot");
    // This entry is no component: it is a getter and setter pair, so reads and writes go through
    // DrivingSettings.
    registry.addRunValue("DrivingControls.mode", &DrivingSettings::mode, &DrivingSettings::setMode);
}

}  // namespace bl
