/*
 * Counts a level's time down frame by frame and turns the numbers into label text. Four flags
 * share the control: while one of them is set, onFrame leaves currentTime alone, and rewind clears
 * all four together. The count ends in one of two ways: onFrame reaches zero and calls TimeRunOut,
 * which may start the UiManager's failure sequence, or UiManager::Complete calls CompleteLevel,
 * which keeps the best time and fills the panel. Best times are stored under
 * CommonInfo::currentLevel, so that index has to be set before the first frame.
 */
#include "hud/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/UiManager.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "state/CommonInfo.h"
#include "state/Keys.h"

namespace busline {

bl::Handle<TimeManager> TimeManager::Instance;

void TimeManager::describe(bl::Table<TimeManager>& t) {
    t.field("remainingTimeText", &TimeManager::remainingTimeText)
        .field("totalTimeText", &TimeManager::totalTimeText)
        .field("bestTimeText", &TimeManager::bestTimeText)
        .field("completionPanel", &TimeManager::completionPanel)
        .field("failPanel", &TimeManager::failPanel)
        .field("pausePanel", &TimeManager::pausePanel)
        .field("completionTotalTimeText", &TimeManager::completionTotalTimeText)
        .field("completionRemainingTimeText", &TimeManager::completionRemainingTimeText)
        .field("completionBestTimeText", &TimeManager::completionBestTimeText)
        .field("totalLevelTime", &TimeManager::totalLevelTime, &TimeManager::setTotalLevelTime)
        .field("currentTime", &TimeManager::currentTime, &TimeManager::setCurrentTime)
        .field("isLevelComplete", &TimeManager::isLevelComplete)
        .field("isLevelFailed", &TimeManager::isLevelFailed)
        .field("isPaused", &TimeManager::isPaused)
        .field("bestTime", &TimeManager::bestTime)
        .operation("InitializeTimer", &TimeManager::InitializeTimer)
        .operation("SetPaused", &TimeManager::SetPaused)
        .operation("TogglePause", &TimeManager::TogglePause)
        .operation("CompleteLevel", &TimeManager::CompleteLevel)
        .operation("ResetLevel", &TimeManager::ResetLevel);
}

// An empty string means the value was taken; a refusal returns its reason and leaves the old value
// in place. The time left is not touched and follows at the next rewind.
std::string TimeManager::setTotalLevelTime(float seconds) {
    if (seconds < 0) return "a level cannot last a negative time";
    totalLevelTime = seconds;
    return {};
}

std::string TimeManager::setCurrentTime(float seconds) {
    if (seconds < 0) return "the time left cannot be negative";
    currentTime = seconds;
    return {};
}

void TimeManager::onCreate() {
    // A timer created while the first one exists does not replace it.
    if (!Instance) Instance = handle<TimeManager>();
}

void TimeManager::onFirstFrame() { InitializeTimer(); }

void TimeManager::onFrame() {
    if (!ShouldUpdateTimer()) return;
    // Unscaled time runs on while the time scale is 0, so it is the isPaused flag, not the frozen
    // game, that stops the count in a pause.
    currentTime -= static_cast<float>(clock().unscaledDeltaTime);
    UpdateTimerUI();
    if (currentTime <= 0) {
        currentTime = 0;
        TimeRunOut();
    }
}

void TimeManager::rewind() {
    isLevelComplete = false;
    isLevelFailed = false;
    isPaused = false;
    m_ranOutAfterWin = false;
    currentTime = totalLevelTime;
}

// The best time is loaded before the labels are written, since bestTimeLabel reads it.
void TimeManager::InitializeTimer() {
    rewind();
    LoadBestTime();
    UpdateAllTimeUI();
    paintRemainingWhite();
}

// Keeps the best time in memory, without reading the store again as InitializeTimer does.
void TimeManager::ResetLevel() {
    rewind();
    paintRemainingWhite();
    UpdateAllTimeUI();
}

void TimeManager::SetPaused(bool paused) {
    isPaused = paused;
    engine().setTimeScale(paused ? 0 : 1);
    setRemainingLabelShown(!paused);
}

void TimeManager::TogglePause() { SetPaused(!isPaused); }

void TimeManager::CompleteLevel() {
    if (isPaused || isLevelFailed) return;
    isLevelComplete = true;
    const float elapsed = totalLevelTime - currentTime;
    // A new timer's bestTime is infinite, so a first completion sets a record. With 300 seconds
    // for the level and 139.5 left, 160.5 is kept; an equal time later writes nothing.
    if (elapsed < bestTime) {
        bestTime = elapsed;
        SaveBestTime();
    }
    // Comes after the best time is updated, so the panel already shows a new record.
    ShowCompletionStats();
}

void TimeManager::TimeRunOut() {
    UiManager* ui = UiManager::instance.get();
    // A bus that reached its finish first keeps the win: the count holds at zero and the
    // completion still records its times.
    if (ui && ui->levelEnded() && !ui->levelFailed()) {
        // Stops the count, which would otherwise come back here on every frame. isLevelFailed
        // stays false, because CompleteLevel refuses a failed level.
        m_ranOutAfterWin = true;
        return;
    }
    // A level that failed first (on obstacles) is not failed a second time.
    const bool failedAlready = ui && ui->levelFailed();
    // Set without a UiManager too: the count stops, and CompleteLevel refuses until the next
    // rewind.
    isLevelFailed = true;
    if (ui && !failedAlready) ui->start(ui->SadAndFail());
    setRemainingLabelShown(false);
}

void TimeManager::ShowCompletionStats() {
    if (!completionPanel) return;
    bl::activate(completionPanel);
    setRemainingLabelShown(false);
    UpdateText(completionTotalTimeText, " " + FormatTime(totalLevelTime));
    // The time left is what remains of the level time after the whole seconds taken, so the
    // panel's two times add up to the level time.
    UpdateText(completionRemainingTimeText, " " + FormatTime(totalLevelTime - secondsTaken()));
    UpdateText(completionBestTimeText, bestTimeLabel());
}

// With 300 seconds for the level and 139.5 left this gives 160, so the panel shows 02:40 taken and
// 02:20 left. The lower bound matters when currentTime was set above the level time.
float TimeManager::secondsTaken() const {
    return std::floor(std::max(0.0f, totalLevelTime - currentTime));
}

void TimeManager::UpdateAllTimeUI() {
    UpdateText(totalTimeText, FormatTime(totalLevelTime));
    UpdateText(bestTimeText, bestTimeLabel());
    UpdateTimerUI();
}

void TimeManager::UpdateTimerUI() {
    UpdateText(remainingTimeText, FormatTime(currentTime));
    // This only ever turns the label red; going back to white is left to paintRemainingWhite on a
    // restart.
    if (bl::Text* label = remainingTimeText.get(); label && currentTime < 60) {
        label->color = bl::Color{1, 0, 0, 1};
    }
}

void TimeManager::UpdateText(const bl::Handle<bl::Text>& label, const std::string& value) {
    if (bl::Text* t = label.get()) t->text = value;
}

// An infinite best time means none is recorded; it has no int value for FormatTime to print, hence
// the dashes.
std::string TimeManager::bestTimeLabel() const {
    return " " + (std::isfinite(bestTime) ? FormatTime(bestTime) : std::string("--:--"));
}

void TimeManager::LoadBestTime() {
    const std::string key = Keys::bestTime(CommonInfo::currentLevel);
    bl::KeyStore& store = engine().store();
    // Without a saved time bestTime keeps the value it has.
    if (store.has(key)) bestTime = store.readFloat(key);
}

void TimeManager::SaveBestTime() {
    engine().store().writeFloat(Keys::bestTime(CommonInfo::currentLevel), bestTime);
}

void TimeManager::setRemainingLabelShown(bool shown) {
    if (bl::Text* label = remainingTimeText.get()) label->object().setActive(shown);
}

void TimeManager::paintRemainingWhite() {
    if (bl::Text* label = remainingTimeText.get()) label->color = bl::Color{1, 1, 1, 1};
}

// Fractions are cut, not rounded: 161.9 seconds gives 2 minutes and 41 seconds, "02:41".
std::string TimeManager::FormatTime(float seconds) {
    const double minutes = std::floor(seconds / 60.0);
    const double rest = std::floor(std::fmod(static_cast<double>(seconds), 60.0));
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(rest));
    return out;
}

}  // namespace busline
