/*
 * Carries a level from creation to the moment the player can drive. onCreate registers the
 * manager, loads the environment and takes the settings; the first frame starts Opening, which
 * stages the level and the bus, waits out the cut-scene and shows the hand-over. Skip reaches the
 * same hand-over early, and isSkip and m_handedOver keep the two paths from both showing it. The
 * engine start is a separate sequence that shows the controls and starts the vehicle. Virtual
 * hooks let each mode add its own steps in between.
 */
#include "modes/ModeManager.h"

#include <string>

#include "hud/UiManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "state/CommonInfo.h"
#include "state/SceneVocabulary.h"

namespace busline {

void ModeManager::onCreate() {
    // Registration comes first so that a duplicate leaves before it loads a second environment or
    // replaces the current level host.
    if (!registerInstance()) {
        object().destroy();
        return;
    }
    current = handle<LevelHost>();
    LoadEnvironment();
    AssignGameSettings();
    if (m_setup.listenerVolumeAtCreation) bl::AudioSystem::of(engine()).setListenerVolume(1);
    if (m_setup.hideBannersAtCreation) AdsManager::ask(&AdsManager::HideAllBanners);
}

// A missing template is logged and creation goes on, so the settings are still taken and the
// opening can still run.
void ModeManager::LoadEnvironment() {
    auto* loader = engine().system<bl::SceneLoader>();
    if (!loader || !loader->resourceExists(m_setup.environment)) {
        log().error(m_setup.missingEnvironment);
        return;
    }
    loader->instantiate(m_setup.environment);
}

void ModeManager::AssignGameSettings() {
    if (isTesting) {
        selectedMode = mode;
        selectedLevel = levelIndex;
        selectedPlayer = playerIndex;
    } else {
        selectedMode = CommonInfo::currentMode;
        selectedLevel = CommonInfo::currentLevel;
        selectedPlayer = CommonInfo::currentPlayer;
    }
}

void ModeManager::onFirstFrame() {
    // The duplicate destroys itself on creation; it must not also run an opening.
    if (current.get() == this) start(Opening());
}

void ModeManager::TopBigAd() { AdsManager::ask(&AdsManager::ShowAdaptiveBannerTop); }
void ModeManager::IntersicialAd() { AdsManager::ask(&AdsManager::ShowInterstitial); }

// Null means the level has no record. The pointer leads into the mode's own list, so do not keep
// it across a wait.
const LevelInfo* ModeManager::levelRecord() const {
    const auto& list = levels();
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(selectedLevel)];
}

void ModeManager::stopTraffic() {
    bl::deactivate(trafficManager);
    bl::deactivate(trafficSpawn);
}

std::optional<float> ModeManager::fromTable(std::span<const float> table, int level) {
    if (level < 0 || level >= static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<size_t>(level)];
}

void ModeManager::hideForLevel(const std::vector<bl::ObjectHandle>& objects) const {
    if (selectedLevel >= 0 && selectedLevel < static_cast<int>(objects.size()))
        bl::deactivate(objects[static_cast<size_t>(selectedLevel)]);
}

// The flag is set before the UI check, so a later Skip is refused even when there was no UI to
// show the hand-over on.
void ModeManager::showHandOver() {
    m_handedOver = true;
    UiManager* ui = UiManager::instance.get();
    if (!ui) return;
    bl::activate(m_setup.handOver == HandOver::EngineStartButton ? ui->engStartBtn
                                                                 : ui->instruction);
}

bl::Sequence ModeManager::Opening() {
    if (m_setup.topBannerAtOpening) TopBigAd();
    selectedMode = m_setup.mode;
    const LevelInfo* level = levelRecord();
    UiManager* ui = UiManager::instance.get();
    if (!level || !ui) {
        log().error("Level " + std::to_string(selectedLevel) +
                    (level ? " has no level flow controller in its scene."
                           : " has no record in the mode's level list."));
        co_return;
    }
    bl::activate(level->level);
    bl::ObjectHandle slot;
    if (selectedPlayer >= 0 && selectedPlayer < static_cast<int>(players.size())) {
        slot = players[static_cast<size_t>(selectedPlayer)];
    }
    // An empty garage slot, or a player index outside the list, falls back to the bus named in the
    // level record.
    player = slot ? slot : level->player;
    bl::activate(level->startCutScene);
    openingStaged();
    if (bl::Object* bus = player.get(); bus && level->playerPosition) {
        bus->setPosition(level->playerPosition->position());
        bus->setRotation(level->playerPosition->rotation());
    }
    // The bus is switched on only after it has been placed, so it does not show up at its old
    // position first.
    bl::activate(player);
    bl::activate(ui->skipButton);

    if (std::optional<float> wait = openingTime(selectedLevel)) {
        openingWaitBegins();
        co_await bl::seconds(*wait);
    }
    openingWaitEnded();
    engine().setTimeScale(1);
    if (UiManager* u = UiManager::instance.get()) {
        bl::deactivate(u->skipButton);
        if (m_setup.hideBlackScreenAfterOpening) bl::deactivate(u->blackScreen);
    }
    // A skip does not cancel this sequence. If city level 0, with its 45 second opening, is
    // skipped after 10, the sequence still wakes at 45, resets the time scale and hides the skip
    // button, then stops here because Skip has already handed over.
    if (isSkip) co_return;
    if (bl::Camera* cam = mainCam.get()) cam->setEnabled(true);
    // The record may have gone with a reloaded list; look it up again after the wait.
    if ((level = levelRecord())) bl::deactivate(level->startCutScene);
    openingHandsOver();
    showHandOver();
}

// Acts once per opening: a second press, or one after the hand-over, would show the hand-over
// again while the player drives.
void ModeManager::Skip() {
    if (isSkip || m_handedOver) return;
    if (m_setup.interstitialOnSkip) IntersicialAd();
    skipObjects();
    isSkip = true;
    if (bl::Camera* cam = mainCam.get()) cam->setEnabled(true);
    if (const LevelInfo* level = levelRecord()) bl::deactivate(level->startCutScene);
    showHandOver();
}

void ModeManager::startEngineSequence() { start(EnginePanel()); }

// The start button goes 2.5 seconds after the press and the controls appear at 2.5 + 0.5 = 3
// seconds, just before the engine starts. The UI is looked up afresh after each wait because it
// may have gone meanwhile.
bl::Sequence ModeManager::EnginePanel() {
    if (UiManager* ui = UiManager::instance.get()) {
        if (bl::AudioSource* sound = ui->StartingSound.get()) sound->Play();
    }
    co_await bl::seconds(2.5);
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->engStartBtn);
    co_await bl::seconds(0.5);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
    StartVehicle();
    engineStarted();
}

// The two flags are always written as opposites, so the animator is never told to open and close
// at once.
void ModeManager::GateAnimation(bool isOpening) {
    bl::Object* bus = player.get();
    bl::Animator* animator = bus ? bus->get<bl::Animator>() : nullptr;
    if (!animator) return;
    animator->setBool(SceneVocabulary::BusOpen, isOpening);
    animator->setBool(SceneVocabulary::BusClose, !isOpening);
}

void ModeManager::StartVehicle() {
    bl::Object* bus = player.get();
    if (auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr) vehicle->StartEngine();
}

}  // namespace busline
