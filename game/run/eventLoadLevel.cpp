/*
 * Replaces the built level with the one the player's progress calls for, then switches the screen
 * panels. loadLevel() clears the old level, has chooseLevelPath() pick a template, builds it,
 * saves the preferences and announces the result. Templates are used in order until they run out;
 * after that drawRandomLevel() picks one, and the pick is stored so the same level gets the same
 * template again. The level index in infoPlayer is 0-based, while the level numbers and template
 * names made here are 1-based.
 */
#include "game/run/eventLoadLevel.h"

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/Prefs.h"
#include "engine/core/SingleInstance.h"
#include "game/core/DailyDates.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"
#include "game/run/RunEvents.h"
#include "game/run/eventPanelGame.h"

void eventLoadLevel::describe(engine::TypeBuilder<eventLoadLevel>& t) {
    t.field("allLevel", &eventLoadLevel::allLevel)
        .field("allLevelBonus", &eventLoadLevel::allLevelBonus)
        .field("posLevel", &eventLoadLevel::posLevel)
        .field("Player", &eventLoadLevel::Player)
        .field("itemBuaBoss", &eventLoadLevel::itemBuaBoss)
        .field("allKey", &eventLoadLevel::allKey);
    t.op("loadLevel", &eventLoadLevel::loadLevel);
    // With allLevel at 22 the draw sees 20 and 21: one multiple of 4 and one other number, so
    // neither kind of draw comes up empty.
    t.rule([](const eventLoadLevel& l, engine::RuleReport& r) {
        if (l.allLevel < kMinAllLevel)
            r.fail("allLevel", "must be at least " + std::to_string(kMinAllLevel) +
                                   " (the random draw takes templates from 20 up to allLevel - 1 and needs "
                                   "both a multiple of 4 and a number that is not), got " +
                                   std::to_string(l.allLevel));
        if (l.allLevelBonus < 1)
            r.fail("allLevelBonus", "must be at least 1, got " + std::to_string(l.allLevelBonus));
        if (l.allKey < 1) r.fail("allKey", "must be at least 1, got " + std::to_string(l.allKey));
    });
}

void eventLoadLevel::start() {
    engine::claimInstance(instance, this);
    // Must run before the calendar check: it shows the loading or main panel, and each
    // showHidePanel() call hides the panels of other types, so a calendar shown earlier would be
    // closed again.
    loadLevel();
    // Unclaimed: never claimed, or claimed on a date before today (the
    // stored flag says "claimed" until the calendar itself is opened again).
    const bool unclaimed = engine::Prefs::getInt(storeKey::isFinishWaitTimeDaily) == 0 ||
                           (storedDailyClaimDate() && dailyClaimable(world().clock().now()));
    if (unclaimed && !calendarOffered)
        if (eventPanelGame* panels = eventPanelGame::instance.get()) {
            // Set only once a panel switcher is there to show the calendar; otherwise a later
            // start can still offer it.
            calendarOffered = true;
            panels->showHidePanel(panelType::PanelDaily);
        }
}

std::string eventLoadLevel::levelEventName(int n) { return (n > 9 ? "Level_" : "Level_0") + std::to_string(n); }

std::string eventLoadLevel::levelLogLine(int n) { return (n > 9 ? "Level" : "Level0") + std::to_string(n); }

int eventLoadLevel::drawRandomLevel() {
    // Only a multiple of 4 on the fourth normal level after a bonus level,
    // only a non-multiple otherwise. Drawing from the accepted numbers gives
    // the same odds as drawing again until accepted, and always ends.
    const bool wantMultiple = infoPlayer::indexLevelWhenMax == 3;
    // The upper end is exclusive. For 20 up to 24 this gives 20 when a multiple is wanted, and 21,
    // 22, 23 when not.
    auto accepted = [&](int lo, int hiExclusive) {
        std::vector<int> out;
        for (int n = lo; n < hiExclusive; ++n)
            if ((n % 4 == 0) == wantMultiple) out.push_back(n);
        return out;
    };
    std::vector<int> pool = accepted(kFirstRandomLevel, allLevel);
    if (pool.empty()) {
        engine::Log::error("eventLoadLevel: allLevel is " + std::to_string(allLevel) + ", at least " +
                           std::to_string(kMinAllLevel) + " needed for the random level draw; drawing from " +
                           "every normal template instead");
        // The fallback keeps the multiple-of-4 rule if it can, now over all templates including
        // the last. With allLevel 3 and a multiple wanted, this is empty too, so the next step
        // takes 1, 2 and 3 alike. Only an allLevel below 1 leaves nothing, and then template 1 is
        // returned.
        pool = accepted(1, allLevel + 1);
        if (pool.empty())
            for (int n = 1; n <= allLevel; ++n) pool.push_back(n);
        if (pool.empty()) return 1;
    }
    return pool[static_cast<size_t>(world().random().range(0, static_cast<int>(pool.size())))];
}

std::string eventLoadLevel::chooseLevelPath() {
    const int L = infoPlayer::level;
    const int N = L + 1;
    // Level numbers 5, 10, 15 and so on get a bonus template, unless that number equals
    // saveLevelBonus; then the level falls through to a normal template.
    if (N % 5 == 0 && N != infoPlayer::saveLevelBonus) {
        if (allLevelBonus < 1)
            engine::Log::error("eventLoadLevel: allLevelBonus is " + std::to_string(allLevelBonus) +
                               "; building bonus template 1");
        const int k = world().random().range(1, allLevelBonus + 1);
        return "Level/LevelBonus" + std::to_string(k);
    }
    // Subtracting indexLevelBonus keeps bonus levels from using up normal templates. With L = 12
    // and indexLevelBonus = 2, template 11 is built. With allLevel = 30, a difference of 29 gives
    // the last template, 30, and a difference of 30 goes on to the random branch.
    if (L - infoPlayer::indexLevelBonus < allLevel) {
        levelLoad = N - infoPlayer::indexLevelBonus;
    } else if (infoPlayer::saveLevelMax == L) {
        // This level already had its draw, so a retry builds the same template instead of rolling
        // a new one.
        levelLoad = infoPlayer::saveLevelLoadMax;
    } else {
        levelLoad = drawRandomLevel();
        // The level index and its template are stored as a pair: the branch above trusts
        // saveLevelLoadMax only while saveLevelMax equals the current level.
        profile::set(infoPlayer::saveLevelMax, L);
        profile::set(infoPlayer::saveLevelLoadMax, levelLoad);
    }
    return "Level/Level" + std::to_string(levelLoad);
}

void eventLoadLevel::loadLevel() {
    engine::GameObject* parent = posLevel.get();
    engine::GameObject* player = Player.get();
    if (parent) {
        // The player character lives in the old level's crowd: take it out
        // before the old level goes, the new run controller takes it in.
        if (player && player->transform().isChildOf(&parent->transform()))
            player->transform().setParent(parent->transform().parent());
        const auto& children = parent->transform().children();
        for (size_t i = 0; i < children.size(); ++i) world().destroy(children[i].get());
    } else {
        engine::Log::error("eventLoadLevel on " + gameObject().path() + ": posLevel is not set; no level is built");
    }

    const int N = infoPlayer::level + 1;
    // Chosen even when posLevel is not set, so levelLoad and a stored random draw are updated
    // although nothing is built.
    const std::string path = chooseLevelPath();
    if (parent && !world().system<engine::Content>().instantiate(path, &parent->transform()))
        engine::Log::error("eventLoadLevel: level template \"" + path + "\" could not be built");

    // A level's boundary: what a full disk kept from the file goes now.
    engine::Prefs::saveNow();
    world().system<engine::Services>().analytics().logEvent(levelEventName(N));
    engine::Log::info(levelLogLine(N));

    runEvents::levelBuilt.invoke(isFirstReset); // the player character resets on every build after the first
    isFirstReset = true;

    eventPanelGame* panels = eventPanelGame::instance.get();
    // Despite its name, isFirst is false until the first load has finished choosing its panel.
    // That load shows the loading panel and offers control to the runLoadingBar handler; if there
    // is no handler, or it returns false, the main panel replaces it at once. Later loads go
    // straight to the main panel.
    if (isFirst) {
        if (panels) panels->showHidePanel(panelType::PanelLoading);
        const bool bar = runEvents::runLoadingBar && runEvents::runLoadingBar(*this);
        if (!bar && panels)
            panels->showHidePanel(panelType::PanelMain); // no loading bar: straight to the main screen
    } else {
        isFirst = true;
        if (panels) panels->showHidePanel(panelType::PanelMain);
    }

    if (panels)
        if (auto* start = panels->btnStart.get(); start && start->transform().childCount() > 0)
            start->transform().child(0)->gameObject().setActive(true);
}
