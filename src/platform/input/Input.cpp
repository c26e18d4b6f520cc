/*
 * Turns key and touch reports into held state plus one-frame news, which afterFrame clears.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace bl {

Input& Input::of(Engine& engine) { return engine.need<Input>(); }

void Input::pressKey(const std::string& key) {
    // A repeated press of a held key inserts nothing, so it is not news again.
    if (m_held.insert(key).second) m_pressed.insert(key);
}

void Input::releaseKey(const std::string& key) { m_held.erase(key); }

void Input::touchDown(glm::vec2 at) {
    if (!m_touching) m_touchBegan = true;
    m_touching = true;
    m_touchAt = at;
}

void Input::touchUp() { m_touching = false; }

void Input::afterFrame() {
    m_pressed.clear();
    m_touchBegan = false;
}

}  // namespace bl
