/*
 * Moves a progress bar at a limited pace and acts when it is full. In splash mode the bar runs to
 * a preset target, then the next panel opens and this object switches off. In loading mode
 * onFirstFrame starts a background load with activation held back, onPhysicsStep lets the bar
 * chase the load's progress, and a full bar releases the scene.
 */
#include "startup/SmoothLoader.h"

#include <cmath>

#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "services/AdsManager.h"

namespace busline {

namespace {

// Lands exactly on the target once it is within one step, so the bar cannot overshoot: 0.9 toward
// 1 with a step of 0.2 gives 1.
float toward(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void SmoothLoader::describe(bl::Table<SmoothLoader>& t) {
    t.field("splashScreen", &SmoothLoader::splashScreen)
        .field("progressBar", &SmoothLoader::progressBar)
        .field("panelToActivate", &SmoothLoader::panelToActivate)
        .field("sceneIndex", &SmoothLoader::sceneIndex, &SmoothLoader::setSceneIndex)
        .field("progressAnimationMultiplier", &SmoothLoader::progressAnimationMultiplier,
               &SmoothLoader::setProgressAnimationMultiplier)
        .field("currentValue", &SmoothLoader::currentValue)
        .field("targetValue", &SmoothLoader::targetValue)
        .field("isLoaded", &SmoothLoader::isLoaded);
}

std::string SmoothLoader::setSceneIndex(int index) {
    // With no loader or an empty build list there is nothing to check against, and the index is
    // accepted as given.
    if (const auto* loader = engine().system<bl::SceneLoader>();
        loader && !loader->buildList().empty() && !loader->entry(index)) {
        return "the build list has no scene " + std::to_string(index);
    }
    sceneIndex = index;
    return {};
}

std::string SmoothLoader::setProgressAnimationMultiplier(float pace) {
    // Written as a negated comparison so that a NaN pace is refused too.
    if (!(pace > 0)) return "a pace of 0 or less never fills the bar";
    progressAnimationMultiplier = pace;
    return {};
}

void SmoothLoader::onFirstFrame() {
    engine().setTimeScale(1);
    engine().setTargetFrameRate(30);
    currentValue = 0;
    show();
    if (splashScreen) return;
    targetValue = 0;
    if (auto* loader = engine().system<bl::SceneLoader>()) {
        loadOperation = loader->loadInBackground(sceneIndex);
        // Holds the loaded scene back until the bar has filled; otherwise a quick load could
        // switch scenes with the bar half way.
        if (loadOperation) loadOperation->allowSceneActivation = false;
    }
}

void SmoothLoader::onPhysicsStep() {
    // The multiplier is bar lengths per second: 0.25 with a step of 0.02 s moves 0.005 a step, so
    // a full bar takes at least 4 s.
    const float step = progressAnimationMultiplier * static_cast<float>(clock().fixedStep);
    if (splashScreen) {
        currentValue = toward(currentValue, targetValue, step);
        show();
        if (full()) {
            bl::activate(panelToActivate);
            object().setActive(false);
        }
        return;
    }
    if (!isLoaded) {
        // Despite its name, this flag only makes the banner request happen once.
        isLoaded = true;
        AdsManager::ask(&AdsManager::ShowRectangleBannerBottomLeft);
    }
    // Scaled so that the target is 1 when progress reaches kHeldProgress.
    if (loadOperation) targetValue = loadOperation->progress() / bl::LoadOperation::kHeldProgress;
    currentValue = toward(currentValue, targetValue, step);
    show();
    if (full() && loadOperation) loadOperation->allowSceneActivation = true;
}

void SmoothLoader::onDisabled() { AdsManager::ask(&AdsManager::HideBottomLeftBanner); }

void SmoothLoader::show() {
    if (bl::Slider* bar = progressBar.get()) bar->setValueSilently(currentValue);
}

// The small tolerance absorbs float rounding in the division and the steps.
bool SmoothLoader::full() const { return std::fabs(currentValue - 1) < 1e-6f; }

}  // namespace busline
