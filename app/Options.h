#pragma once
#include "game/core/Accessibility.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line, parsed. Parsing never exits; errors come back as text.
struct Options {
    enum class Mode { Play, Help, Version, ValidateContent, Store };
    enum class Ads { Interactive, Complete, Cancel };

    Mode mode = Mode::Play;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> clock;      // ISO 8601 local time
    std::optional<Ads> ads;                // default: interactive with a window, complete headless
    std::optional<std::string> script;
    std::optional<std::string> report;
    std::optional<std::string> traceSaves; // one JSON line per value committed to the store
    std::optional<std::string> record;     // write the session's recording here
    std::optional<std::string> replay;     // play this recording back
    bool anyContent = false;               // with replay: play a recording of other content too (regression tests)
    bool autoplay = false;
    bool soak = false;                     // with autoplay: the soak's invariants after every level
    bool verbose = false;
    int levels = 1;
    std::string contentDir;                // empty: the installed or source content folder
    std::string scene;                     // first scene; empty: the application's start scene
    std::optional<std::string> lang;       // language code; else the saved choice, then the system's
    std::optional<accessibility::Palette> palette;    // colours for this run, over the saved choice (not saved)
    std::optional<int> textSize;           // text size in percent (100, 125, 150); else the saved choice

    // Desktop only.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool timings = false;                  // print the start's timings at the first frame
    bool stats = false;                    // the frame figures over the game from the start (F3 toggles)
    bool hideTexts = false;                // draw every text but none (contrast checks)
    std::optional<std::string> font;
    std::optional<std::string> screenshot;
    std::optional<double> exitAfter;

    std::vector<std::string> storeArgs;    // after "store"

    Ads adsMode() const { return ads ? *ads : (headless ? Ads::Complete : Ads::Interactive); }
};
