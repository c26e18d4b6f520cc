#pragma once

#include <string>

#include "app/headless/SceneRef.h"

namespace bl {
class Engine;
class SceneLoader;
}  // namespace bl

namespace busline {

// Loads a scene so that it is running when the caller goes on: the load is requested, frames of
// 0 s run until the new scene has replaced the old one (none when the swap happens at once), then
// one more frame of 0 s runs its components' first frames and first frame calls. Game and real
// time do not move. Empty on success, otherwise why the scene is not running.
std::string switchScene(bl::Engine& engine, bl::SceneLoader& loader, const SceneRef& scene);

}  // namespace busline
