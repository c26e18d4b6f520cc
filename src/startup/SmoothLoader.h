#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class LoadOperation;
class Slider;
}  // namespace bl

namespace busline {

// The progress bar of the loading panels and the splash. Loading: reads a scene in the
// background and switches to it only once the bar, which moves at a fixed pace, is full.
// Splash: fills the bar over a fixed time and opens the next panel.
class SmoothLoader : public bl::Component {
public:
    bool splashScreen = false;
    bl::Handle<bl::Slider> progressBar;
    bl::ObjectHandle panelToActivate;
    int sceneIndex = 0;
    float progressAnimationMultiplier = 0.25f;
    float currentValue = 0;
    float targetValue = 1;
    bool isLoaded = false;

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onDisabled() override;

    // Refuses a scene the build list does not have (checked when the engine has a scene
    // loader), and a pace that would never fill the bar.
    std::string setSceneIndex(int index);
    std::string setProgressAnimationMultiplier(float pace);

    static void describe(bl::Table<SmoothLoader>& t);

private:
    void show();
    bool full() const;

    std::shared_ptr<bl::LoadOperation> loadOperation;
};

}  // namespace busline
