/*
 * Checks the game's state after each level of a long run and fails the report when a bound is
 * broken. afterLevel() must be called once per finished level, since its own count decides when
 * the growth baseline is taken. It writes the measured figures into the level's record and
 * collects broken bounds as violations without stopping the run. finish() then adds the summary,
 * judges the share of lost levels and marks the report as failed if anything was found.
 */
#include "app/SoakCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/infoPlayer.h"
#include "game/run/eventLoadLevel.h"

using json = nlohmann::ordered_json;

namespace {

// Reads one figure from Linux's process status file, where a line looks like "VmRSS:   51200 kB".
// The colon in the prefix keeps a longer field name from matching, and atol skips the blanks and
// stops at the unit, giving 51200. Where the file does not open, the loop never runs and the
// result is 0.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Counts the transform itself and all its descendants, so one with two childless children gives 3.
long subtreeSize(engine::Transform& t) {
    long n = 1;
    for (size_t i = 0; i < t.childCount(); ++i) n += subtreeSize(*t.child(i));
    return n;
}

} // namespace

long SoakCheck::residentKb() { return statusKb("VmRSS"); }
long SoakCheck::peakResidentKb() { return statusKb("VmHWM"); }

long SoakCheck::objectsOutsideLevel() const {
    long all = 0;
    m_app.world().forEachObject([&](engine::GameObject&) { ++all; });
    eventLoadLevel* loader = eventLoadLevel::instance.get();
    // The holder stays in the count and only what is below it is taken off, hence the minus one:
    // of 100 objects with 60 under posLevel, the subtree is 61 and 40 remain. Without a loader or
    // holder nothing is subtracted.
    if (engine::GameObject* pos = loader ? loader->posLevel.get() : nullptr) all -= subtreeSize(pos->transform()) - 1;
    return all;
}

// Texts past the limit are dropped, but the list is then far from empty, so finish() still fails
// the report.
void SoakCheck::violation(const std::string& label, const std::string& what) {
    // The first few of each kind tell the story; a broken bound would repeat every level.
    if (m_violations.size() < 40) m_violations.push_back(label + ": " + what);
}

bool SoakCheck::storeMatchesFile(std::string& difference) const {
    std::string problem;
    auto file = engine::KeyValueStore::openReadOnly(engine::DataFolder::storeFile(m_app.dataDir()), problem);
    if (!file) {
        difference = "the store file does not reopen: " + problem;
        return false;
    }
    const engine::KeyValueStore& live = m_app.store();
    const std::vector<std::string> keys = live.keys();
    // The lists are compared whole, order included, so the loop below can look up each live key in
    // both stores.
    if (file->keys() != keys) {
        difference = "the reopened store has " + std::to_string(file->keys().size()) + " keys, the game " +
                     std::to_string(keys.size());
        return false;
    }
    using T = engine::KeyValueStore::Type;
    for (const std::string& k : keys) {
        const T type = live.typeOf(k);
        // Types are compared first, so a getter runs on the file only when both sides agree on the
        // type. Anything but Int and Float is compared as text, and floats must be exactly equal.
        const bool same = file->typeOf(k) == type &&
                          (type == T::Int     ? file->getInt(k) == live.getInt(k)
                           : type == T::Float ? file->getFloat(k) == live.getFloat(k)
                                              : file->getString(k) == live.getString(k));
        if (!same) {
            difference = "key \"" + k + "\" reads differently from the file";
            return false;
        }
    }
    return true;
}

void SoakCheck::afterLevel(json& record) {
    ++m_levels;
    const std::string label = record.value("label", "level-" + std::to_string(m_levels));
    const engine::KeyValueStore& store = m_app.store();
    if (infoPlayer::cointPlayer < 0 || store.getInt("cointPlayer") < 0)
        violation(label, "coins below zero (" + std::to_string(infoPlayer::cointPlayer) + ")");
    if (infoPlayer::key < 0 || store.getInt("key") < 0) violation(label, "keys below zero (" + std::to_string(infoPlayer::key) + ")");
    if (infoPlayer::countItemBuild < 0) violation(label, "build items below zero");
    const int level = store.getInt("level");
    if (level < m_lastLevel) violation(label, "the level index went back from " + std::to_string(m_lastLevel) + " to " + std::to_string(level));
    // Updated even after a step back, so one drop is reported once: levels 5, 3, 4 give a single
    // violation, at 3. The starting value of -1 lets a first level of 0 pass.
    m_lastLevel = level;

    const long objects = objectsOutsideLevel();
    const long calls = static_cast<long>(m_app.world().pendingInvokeCount() + m_app.world().runningCoroutineCount());
    // Measured before storeMatchesFile() opens a second store, so what that takes is not in this
    // level's figure.
    const long memory = residentKb();
    record["objects"] = objects;
    record["calls"] = calls;
    record["memoryKb"] = memory;
    // The baseline is taken once, at level 25, and that level also enters the maxima below.
    if (m_levels == kWarmUpLevels) m_baseObjects = objects, m_baseCalls = calls, m_baseMemory = memory;
    if (m_levels >= kWarmUpLevels) {
        m_maxObjects = std::max(m_maxObjects, objects);
        m_maxCalls = std::max(m_maxCalls, calls);
        m_maxMemory = std::max(m_maxMemory, memory);
        // Growth is measured from the fixed baseline and not from the level before, so a slow leak
        // adds up until it shows. With 300 objects at the baseline, 324 still pass and 325 do not.
        if (objects > m_baseObjects + kObjectSlack)
            violation(label, "live objects grew from " + std::to_string(m_baseObjects) + " to " + std::to_string(objects));
        if (calls > m_baseCalls + kCallSlack)
            violation(label, "pending calls and routines grew from " + std::to_string(m_baseCalls) + " to " + std::to_string(calls));
        if (memory > m_baseMemory + kMemorySlackKb)
            violation(label, "memory grew from " + std::to_string(m_baseMemory) + " KiB to " + std::to_string(memory) + " KiB");
    }
    std::string difference;
    if (!storeMatchesFile(difference)) violation(label, difference);
    if (record.value("outcome", "") == "lost") ++m_lost;
}

// The fixed allowance covers short runs and the share takes over in longer ones, rounded down: 10
// levels allow 3 losses, 24 allow 4 (from 4.8) and 100 allow 20.
int SoakCheck::lossesAllowed(int levels) {
    return std::max(kLossesAllowed, static_cast<int>(levels * kLostShareAllowed));
}

void SoakCheck::finish(json& report) const {
    json s = json::object();
    s["levels"] = m_levels;
    s["peakMemoryKb"] = peakResidentKb();
    // In a shorter run no baseline was taken and the fields still hold their starting values, so
    // the growth figures are left out.
    if (m_levels >= kWarmUpLevels) {
        s["objectsAfterWarmUp"] = {{"first", m_baseObjects}, {"max", m_maxObjects}};
        s["callsAfterWarmUp"] = {{"first", m_baseCalls}, {"max", m_maxCalls}};
        s["memoryKbAfterWarmUp"] = {{"first", m_baseMemory}, {"max", m_maxMemory}};
    }
    s["lost"] = m_lost;
    // Works on a copy, so calling finish() again does not add the losses line twice; violations()
    // does not include that line.
    std::vector<std::string> violations = m_violations;
    if (m_lost > lossesAllowed(m_levels))
        violations.push_back("the bot lost " + std::to_string(m_lost) + " of " + std::to_string(m_levels) +
                             " levels (at most " + std::to_string(lossesAllowed(m_levels)) + " allowed)");
    s["violations"] = violations;
    report["soak"] = std::move(s);
    // An error already in the report stays as the headline; the violations are still listed under
    // "soak".
    if (!violations.empty() && report.value("result", "ok") != "error") {
        report["result"] = "error";
        report["error"] = "soak: " + violations.front();
    }
}
