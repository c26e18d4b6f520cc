#pragma once

#include "platform/core/Color.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Reflection.h"

namespace bl {

class Engine;

// How the sky behind a scene is painted: from the horizon up to the zenith.
struct SkyMaterial {
    static constexpr const char* recordName = "SkyMaterial";
    Color horizon{0.78f, 0.86f, 0.94f, 1};
    Color zenith{0.36f, 0.56f, 0.86f, 1};

    static void describe(Table<SkyMaterial>& t) {
        t.field("horizon", &SkyMaterial::horizon).field("zenith", &SkyMaterial::zenith);
    }
};

// The sky material a scene chose, if any; the front end paints its own sky otherwise. A scene
// load forgets it, so the next scene starts with the front end's sky.
class Sky : public EngineSystem {
public:
    explicit Sky(Engine&) {}

    const SkyMaterial* material() const { return m_set ? &m_material : nullptr; }
    void setMaterial(const SkyMaterial& material) {
        m_material = material;
        m_set = true;
    }
    void sceneUnloading(Scene&) override { m_set = false; }

private:
    SkyMaterial m_material;
    bool m_set = false;
};

}  // namespace bl
