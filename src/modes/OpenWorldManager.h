#pragma once

#include <vector>

#include "modes/ModeManager.h"

namespace bl {
class Text;
}

namespace busline {

// The open-world mode manager: a 35-second opening for every level with the `window` overlay
// shown, a single skip object, the AI traffic only once the engine runs, no ad calls and no
// test settings.
class OpenWorldManager : public ModeManager {
public:
    static bl::Handle<OpenWorldManager> instance;

    static constexpr float openingSeconds = 35;

    bl::ObjectHandle bGMusic;
    bl::ObjectHandle vehicleCam;
    bl::ObjectHandle instructionPanel;
    bl::ObjectHandle window;
    std::vector<LevelInfo> openWorldLevelInFo;
    bl::ObjectHandle skipObject;
    bl::Handle<bl::Text> text;

    OpenWorldManager();

    void EngineStartButton() { startEngineSequence(); }

    static void describe(bl::Table<OpenWorldManager>& t);

private:
    bool registerInstance() override;
    const std::vector<LevelInfo>& levels() const override { return openWorldLevelInFo; }
    std::optional<float> openingTime(int) const override { return openingSeconds; }
    void openingStaged() override;
    void openingHandsOver() override;
    void skipObjects() override;
    void engineStarted() override;
};

}  // namespace busline
