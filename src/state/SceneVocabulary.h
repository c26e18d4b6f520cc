#pragma once

namespace busline {

// Tags, animator parameters, resource paths and names that the game looks up in its scenes.
class SceneVocabulary {
public:
    SceneVocabulary() = delete;

    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* ObstacleTag = "Obstacle";
    static constexpr const char* FinishTag = "Finish";
    static constexpr const char* LockTag = "Lock";
    static constexpr const char* ArrowTag = "arrow";
    // A point along an off-road track where a bus that leaves the track is put back.
    static constexpr const char* TrackPointTag = "Track Point";

    // The bus and gate names differ only in the case of the first letter, so they are not
    // interchangeable where names are compared exactly.
    static constexpr const char* BusOpen = "open";
    static constexpr const char* BusClose = "close";
    static constexpr const char* GateOpenTrigger = "Open";
    static constexpr const char* GateCloseTrigger = "Close";
    static constexpr const char* GateUp = "up";
    static constexpr const char* GateDown = "down";
    static constexpr const char* LockDown = "LockDown";
    static constexpr const char* LockUp = "LockUp";
    static constexpr const char* PropActive = "IsActive";

    static constexpr const char* EnvironmentTemplate = "mirva envir";
    static constexpr const char* TerrainTemplate = "Terrain";
    static constexpr const char* InternetLockTemplate = "Prefabs/InternetLockUI";
    static constexpr const char* TimeManagerName = "TimeManager";
    // The capital A is part of the name; ProfileManager::SceneToLoad spells it the same way.
    static constexpr const char* DailyRewardScene = "DAilyReward";

    static constexpr int MainMenuIndex = 3;
};

}  // namespace busline
