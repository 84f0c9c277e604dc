#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The level loader: chooses the level template for infoPlayer.level, builds
// it under posLevel in place of the previous one, reports the level start and
// shows the first screen.
class eventLoadLevel : public engine::Component {
public:
    // The random draw picks templates from this number up (below allLevel).
    static constexpr int kFirstRandomLevel = 20;
    // The fewest normal templates the random draw needs (20 and 21 in range).
    static constexpr int kMinAllLevel = 22;

    static inline engine::InstanceSlot<eventLoadLevel> instance{engine::ClaimStep::WhenFirstEnabled};
    // Number of the normal template now built (1-based); a bonus level leaves it.
    static int levelLoad;
    // The unclaimed calendar opened by itself this start of the game (coming
    // back from the base map rebuilds the scene and must not open it again).
    static bool calendarOffered;

    int allLevel = 0;
    int allLevelBonus = 0;
    engine::Ref<engine::GameObject> posLevel;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> itemBuaBoss;
    int allKey = 0;

    void start() override;

    // Builds the level for infoPlayer.level and shows the first screen.
    void loadLevel();

    // The template path for infoPlayer.level: "Level/LevelBonus<k>" or
    // "Level/Level<levelLoad>". Sets levelLoad for a normal level and, for a
    // random draw, stores saveLevelMax and saveLevelLoadMax.
    std::string chooseLevelPath();
    // The analytics event of level number n: "Level_07", "Level_12".
    static std::string levelEventName(int levelNumber);
    // The same for the diagnostic log: "Level07", "Level12".
    static std::string levelLogLine(int levelNumber);

    static void describe(engine::TypeBuilder<eventLoadLevel>& t);

private:
    int drawRandomLevel();

    bool isFirst = false;
    bool isFirstReset = false;
};

inline int eventLoadLevel::levelLoad = engine::keep(eventLoadLevel::levelLoad, 0, "eventLoadLevel::levelLoad");
inline bool eventLoadLevel::calendarOffered =
    engine::keep(eventLoadLevel::calendarOffered, false, "eventLoadLevel::calendarOffered");
