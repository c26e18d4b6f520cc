#pragma once

#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// What the player did with keys and the screen, as the front end reports it: keys by name
// ("Space", "Escape", "W"), touches (a mouse press counts as one) in canvas units. Presses are
// news for one frame; held keys and touches stay until released.
class Input : public EngineSystem {
public:
    explicit Input(Engine&) {}

    static Input& of(Engine& engine);

    void pressKey(const std::string& key);
    void releaseKey(const std::string& key);
    void touchDown(glm::vec2 at);
    void touchUp();

    bool keyHeld(const std::string& key) const { return m_held.count(key) != 0; }
    bool keyPressedThisFrame(const std::string& key) const { return m_pressed.count(key) != 0; }
    // Every key that went down since the last frame ended, by name.
    const std::set<std::string>& keysPressedThisFrame() const { return m_pressed; }
    bool touchHeld() const { return m_touching; }
    glm::vec2 touchPosition() const { return m_touchAt; }
    // A key went down or a touch began since the last frame ended.
    bool anyPressThisFrame() const { return !m_pressed.empty() || m_touchBegan; }
    // A key or a touch is down right now.
    bool anyHeld() const { return !m_held.empty() || m_touching; }

    void afterFrame() override;

private:
    std::set<std::string> m_held;
    std::set<std::string> m_pressed;
    bool m_touching = false;
    bool m_touchBegan = false;
    glm::vec2 m_touchAt{0.0f};
};

}  // namespace bl
