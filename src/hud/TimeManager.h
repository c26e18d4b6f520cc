#pragma once

#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// The level countdown, on real time: fails the level when it runs out, and on completion keeps
// the best time of the level index and fills the completion panel's labels.
class TimeManager : public bl::Component {
public:
    static bl::Handle<TimeManager> Instance;

    bl::Handle<bl::Text> remainingTimeText;
    bl::Handle<bl::Text> totalTimeText;
    bl::Handle<bl::Text> bestTimeText;
    bl::ObjectHandle completionPanel;
    bl::ObjectHandle failPanel;
    bl::ObjectHandle pausePanel;
    bl::Handle<bl::Text> completionTotalTimeText;
    bl::Handle<bl::Text> completionRemainingTimeText;
    bl::Handle<bl::Text> completionBestTimeText;
    float totalLevelTime = 300;
    float currentTime = 0;
    bool isLevelComplete = false;
    bool isLevelFailed = false;
    bool isPaused = false;
    float bestTime = std::numeric_limits<float>::infinity();

    void InitializeTimer();
    void SetPaused(bool paused);
    void TogglePause();
    void CompleteLevel();
    void ResetLevel();

    // The whole seconds the level has taken so far, as the completion panel shows them.
    float secondsTaken() const;

    // "05:00" for 300 seconds; minutes grow past two digits ("100:00").
    static std::string FormatTime(float seconds);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Refuse negative times.
    std::string setTotalLevelTime(float seconds);
    std::string setCurrentTime(float seconds);

    static void describe(bl::Table<TimeManager>& t);

private:
    // Back to running from the full level time.
    void rewind();
    bool ShouldUpdateTimer() const {
        return !isLevelComplete && !isLevelFailed && !isPaused && !m_ranOutAfterWin;
    }
    void UpdateAllTimeUI();
    void UpdateTimerUI();
    static void UpdateText(const bl::Handle<bl::Text>& label, const std::string& value);
    void TimeRunOut();
    void ShowCompletionStats();
    void LoadBestTime();
    void SaveBestTime();
    std::string bestTimeLabel() const;
    void setRemainingLabelShown(bool shown);
    void paintRemainingWhite();

    bool m_ranOutAfterWin = false;
};

}  // namespace busline
