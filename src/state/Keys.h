#pragma once

#include <string>
#include <string_view>

namespace busline {

// Names of the saved keys. Keys that carry a number append its decimal form to a fixed part.
class Keys {
public:
    Keys() = delete;

    static constexpr const char* TotalCash = "TotalCash";
    static constexpr const char* SelectedTractor = "selectedTractor";
    static constexpr const char* LockSuffix = "istractorLocked";
    static constexpr const char* CityProgress = "PlayedLevels";
    static constexpr const char* ParkingProgress = "PlayedLevel";
    static constexpr const char* OffRoadProgress = "PlayLevel";
    static constexpr const char* LevelsCompleted = "LevelsCompleted";
    static constexpr const char* Controls = "Controls";
    static constexpr const char* MyControl = "MyControl";
    static constexpr const char* Music = "Music";
    static constexpr const char* QualityOverride = "QualityOverride";
    // The desktop's frame cap the player chose in the settings: 30 or 60 a second.
    static constexpr const char* FrameCap = "FrameCap";
    // The desktop's window the player chose in the settings: fullscreen (1) or windowed (0), and
    // the size of the window when it is not fullscreen.
    static constexpr const char* WindowFullscreen = "WindowFullscreen";
    static constexpr const char* WindowWidth = "WindowWidth";
    static constexpr const char* WindowHeight = "WindowHeight";
    // The driving keys the player chose in the settings, by SDL's key names.
    static constexpr const char* KeyAccelerate = "KeyAccelerate";
    static constexpr const char* KeyBrake = "KeyBrake";
    static constexpr const char* KeySteerLeft = "KeySteerLeft";
    static constexpr const char* KeySteerRight = "KeySteerRight";
    static constexpr const char* KeyHandBrake = "KeyHandBrake";
    static constexpr const char* PlayerName = "PlayerName";
    static constexpr const char* PlayerAge = "PlayerAge";
    static constexpr const char* SelectedPicture = "SelectedPicture";

    // The five completion milestones with the completion count each needs, and the five
    // achievement rewards with their claimed keys and coins.
    struct Milestone {
        const char* key;
        int completionsNeeded;
    };
    // Must stay in ascending order of count, because SaveRules::recordCompletions stops at the
    // first milestone not reached.
    static constexpr Milestone milestones[5] = {{"FirstLevelCompleted", 1},
                                                {"ThreeLevelsCompleted", 3},
                                                {"FiveLevelsCompleted", 5},
                                                {"SevenLevelsCompleted", 7},
                                                {"NineLevelsCompleted", 9}};
    struct Reward {
        const char* claimedKey;
        int coins;
    };
    static constexpr Reward rewards[5] = {{"FirstRewardClaimed", 250},
                                          {"SecondRewardClaimed", 500},
                                          {"ThirdRewardClaimed", 1000},
                                          {"FourthRewardClaimed", 1250},
                                          {"FifthRewardClaimed", 1500}};

    static std::string numbered(std::string_view fixedPart, int number);
    static std::string bestTime(int levelIndex) { return numbered("BestTime_Level", levelIndex); }
    // "Bus" gives "BusistractorLocked". Buses with the same name share one lock, and renaming a
    // bus leaves its saved lock behind.
    static std::string busLock(std::string_view busName) {
        return std::string(busName) + LockSuffix;
    }
    // The underscore keeps these apart from the unlocked keys: started level 2 is
    // "UnlockLevel_12", while unlocked button 12 is "UnlockLevel12".
    static std::string scriptedLevelStarted(int levelIndex) {
        return numbered("UnlockLevel_1", levelIndex);
    }
    static std::string scriptedLevelUnlocked(int buttonIndex) {
        return numbered("UnlockLevel", buttonIndex);
    }
};

}  // namespace busline
