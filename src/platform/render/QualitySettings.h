#pragma once

#include <array>
#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// One quality preset: what the front end draws and how often physics steps.
struct QualityPreset {
    std::string name;
    bool shadows = true;
    float shadowDistance = 120;  // metres from the eye within which shadows are drawn
    float drawDistance = 600;    // metres from the eye beyond which nothing is drawn
    // The 3D scene's pixels per window pixel, each way. Full size on every preset: on Mesa's
    // software renderer the offscreen picture costs more than the pixels it saves.
    float renderScale = 1;
    double physicsStep = 0.02;  // game seconds
};

// The quality the game runs at: one of three presets (low, medium, high) with a few settings
// the game may change after choosing one. The desktop renderer reads it every frame; choosing
// a preset sets the physics step at once.
class QualitySettings : public EngineSystem {
public:
    static constexpr int kLevels = 3;
    static const std::array<QualityPreset, kLevels>& presets();

    explicit QualitySettings(Engine& engine);

    // Takes a preset's values, the physics step included; a level outside 0..2 is clamped.
    void selectPreset(int level);
    int level() const { return m_level; }
    const std::string& name() const { return presets()[m_level].name; }

    bool shadows() const { return m_current.shadows && m_current.shadowDistance > 0; }
    float shadowDistance() const { return m_current.shadowDistance; }
    void setShadowDistance(float metres) { m_current.shadowDistance = metres < 0 ? 0 : metres; }
    float drawDistance() const { return m_current.drawDistance; }
    float renderScale() const { return m_current.renderScale; }
    // Kept across preset changes once set (a player's or a test's choice); 0.25 to 1.
    void setRenderScale(float scale);
    double fixedStep() const;
    void setPhysicsStep(double seconds);

    // 0: full-resolution textures, 1: half, and so on.
    int textureMipmapLimit = 0;
    // Frames of the display per frame drawn; 0 draws without waiting for the display.
    int vSyncCount = 1;
    bool anisotropicFiltering = false;

private:
    Engine& m_engine;
    int m_level = kLevels - 1;
    QualityPreset m_current;
    float m_chosenScale = 0;  // 0: the preset's
};

}  // namespace bl
