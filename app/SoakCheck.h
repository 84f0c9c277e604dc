#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Application;

// The soak's invariants, checked after every level the bot plays: coins and
// keys never below zero, the level index never going back, few levels lost, the live scene
// objects (outside the level template), pending calls and the process's
// memory not growing from level to level beyond a small bound, and the store
// reopening from its file with the same keys and values.
class SoakCheck {
public:
    // Levels played before the growth bounds are measured from (pools fill,
    // caches warm, every template kind has been seen once).
    static constexpr int kWarmUpLevels = 25;
    // Growth allowed after the warm-up.
    static constexpr long kObjectSlack = 24;
    static constexpr long kCallSlack = 16;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed blocks back (up to 256 MiB) before it
    // reuses them, so resident memory climbs with churn until that is full;
    // leaks there are its own leak check's to find.
    static constexpr long kMemorySlackKb = (256 + 24) * 1024;
#else
    static constexpr long kMemorySlackKb = 24 * 1024;
#endif
    // The bot wins nine levels in ten of a long run; losing more than a
    // fifth of the levels played (and more than a few) means the bot or the
    // content broke, however well the other invariants hold.
    static constexpr int kLossesAllowed = 3;
    static constexpr double kLostShareAllowed = 0.2;

    explicit SoakCheck(Application& app) : m_app(app) {}

    // Checks one level's end; adds its figures to the level's record.
    void afterLevel(nlohmann::ordered_json& record);
    // Writes the summary (and the violations, failing the report) into the report.
    void finish(nlohmann::ordered_json& report) const;
    const std::vector<std::string>& violations() const { return m_violations; }
    // Lost levels the soak accepts out of `levels` played.
    static int lossesAllowed(int levels);

    // Resident and peak resident memory of this process, in KiB (0 where unknown).
    static long residentKb();
    static long peakResidentKb();
    // Live objects of the world that are not part of the level template now built.
    long objectsOutsideLevel() const;

private:
    void violation(const std::string& label, const std::string& what);
    // The store as its file holds it, read by a fresh connection.
    bool storeMatchesFile(std::string& difference) const;

    Application& m_app;
    int m_levels = 0;
    int m_lost = 0;
    int m_lastLevel = -1;
    long m_baseObjects = -1, m_baseCalls = -1, m_baseMemory = -1;
    long m_maxObjects = 0, m_maxCalls = 0, m_maxMemory = 0;
    std::vector<std::string> m_violations;
};
