#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bl {

const std::array<QualityPreset, QualitySettings::kLevels>& QualitySettings::presets() {
    // Low draws without shadows and only near by, and steps physics 30 times a second; high
    // draws far out with shadows far out.
    static const std::array<QualityPreset, kLevels> kPresets = {{
        {"Low", false, 0, 160, 1, 0.0333},
        {"Medium", true, 80, 350, 1, 0.02},
        {"High", true, 120, 600, 1, 0.02},
    }};
    return kPresets;
}

QualitySettings::QualitySettings(Engine& engine) : m_engine(engine) {
    m_current = presets()[m_level];
}

void QualitySettings::selectPreset(int level) {
    m_level = std::clamp(level, 0, kLevels - 1);
    m_current = presets()[m_level];
    if (m_chosenScale > 0) m_current.renderScale = m_chosenScale;
    setPhysicsStep(m_current.physicsStep);
}

void QualitySettings::setRenderScale(float scale) {
    m_chosenScale = std::clamp(scale, 0.25f, 1.0f);
    m_current.renderScale = m_chosenScale;
}

double QualitySettings::fixedStep() const { return m_engine.clock().fixedStep; }

void QualitySettings::setPhysicsStep(double seconds) {
    m_current.physicsStep = seconds;
    m_engine.setFixedStep(seconds);
}

}  // namespace bl
