/*
 * Turns the argument list into an Options value or one error text. A single pass walks the
 * arguments from left to right, and options that need a value get it from a shared lambda that
 * serves both "--name value" and "--name=value". Rules about several options wait until the pass
 * is over, so the order they are typed in does not matter. Output files are tried last. The first
 * problem ends the parse and leaves the options read so far in the result, so callers must check
 * ok() first.
 */
#include "app/CommandLine.h"

#include "engine/core/OwnedFile.h"

#include <charconv>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <cstdlib>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/FloatText.h"
#include "game/core/infoPalette.h"
#include "engine/ui/TextSize.h"

#include <optional>

namespace {

// Both --palette errors take their list from the table through this. The comma goes in only once
// `out` has text, which keeps it off the front.
std::string paletteChoices() {
    std::string out;
    for (const auto& p : accessibility::kPaletteNames) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// Takes the whole string or nothing: "12x" stops short of the end and fails, as do an empty
// string, a leading space or plus sign and a number too large for long long. "-5" passes, so
// callers check their own range. After a failure `out` is not to be relied on.
bool parseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// Plain decimal seconds: digits, an optional fraction and exponent. No sign,
// no hex, no "inf" or "nan", which strtod would all take.
bool parseSeconds(const std::string& s, double& out) {
    size_t i = 0, digits = 0;
    auto run = [&] {
        size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
        return n;
    };
    digits += run();
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += run();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and the empty
    // string stop here.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (run() == 0) return false;
    }
    if (i != s.size()) return false;
    // The shape alone does not bound the size: "1e999" gets this far, and the finite check keeps
    // an infinity from passing.
    return engine::parseDouble(s, out) && std::isfinite(out);
}

} // namespace

// Palettes and text sizes are spelled out here by hand, while parse() asks the palette table and
// TextSize, so a new one has to be added here too.
std::string CommandLine::usage() {
    return R"(Usage: bannerroad [options]
  or:  bannerroad store list|get KEY|set KEY int|float|text VALUE|reset [--data-dir D]

Banner Road: drive a crowd down the road, grow it, and take the castle.

Options:
  --help                 show this text and exit
  --version              print the version and exit
  --headless             run without a window at 60 simulated frames a second
  --data-dir DIR         folder of the saved progress (default $XDG_DATA_HOME/bannerroad
                         or ~/.local/share/bannerroad)
  --seed N               seed of the random source (headless default 1)
  --clock TIME           local clock start, ISO 8601 (e.g. 2026-12-23T09:30:00)
  --ads MODE             rewarded videos: interactive (window default), complete, cancel
  --script FILE          run the steps of a JSON script
  --report FILE          write the run's JSON report here (default: standard output)
  --trace-saves FILE     append a JSON line to FILE for each value saved to the progress file
  --record FILE          record the session (its start and every input) into FILE
  --replay FILE          play a recording back (headless: its report; window: with a scrub bar)
  --any-content          with --replay: play a recording made with other content or another version
  --autoplay             play as a person would (headless)
  --levels N             levels to autoplay (default 1)
  --soak                 with --autoplay: check the soak's invariants after every level
  --scene NAME           start in this scene instead of the start scene
  --content DIR          content folder (default: the game's own)
  --lang CODE            language of the texts: en, de, fr, es, pt-BR, ru, tr, ja, ko, zh-Hans
  --palette NAME         colours for this run, over the saved choice: normal, deuteranopia,
                         protanopia, tritanopia
  --text-size N          size of the texts in percent: 100, 125 or 150 (not saved)
  --validate-content     check every content file and exit (1 when something is broken)
  --verbose              echo the diagnostic log to standard error
Window:
  --window WxH           window size in pixels (default 540x960)
  --fullscreen           start full screen
  --timings              print how long the start took, step by step, at the first frame
  --stats                show frame time, simulation and render time, draw calls, triangles,
                         crowd size and memory over the game (F3 shows and hides them)
  --font FILE            TrueType font for the interface
  --hide-texts           draw no text (to compare with a picture that has them)
  --screenshot FILE      save a PNG of the window, then quit (see --exit-after)
  --exit-after SECONDS   quit after this many seconds
)";
}

// `args` starts after the program name, since "store" is looked for at index 0. A repeated option
// overwrites its earlier value, so the last one counts.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    Options& o = cl.options;
    auto fail = [&](std::string msg) {
        cl.error = std::move(msg);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is "--name value".
        std::string a = args[i];
        // Unset and empty differ: "--report" leaves this unset and looks at the next argument,
        // while "--report=" gives an empty value.
        std::optional<std::string> inlineValue;
        if (a.rfind("--", 0) == 0)
            if (const size_t eq = a.find('='); eq != std::string::npos) {
                // Split at the first equals sign only, so the value may hold more of them:
                // "--data-dir=a=b" names the folder "a=b".
                inlineValue = a.substr(eq + 1);
                a.resize(eq);
            }
        bool valueTaken = false;
        auto value = [&](std::string& out) {
            valueTaken = true;
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            // Two leading dashes mark the next option, so "--report --headless" is a missing file,
            // not a file called "--headless". A single dash is accepted, which lets "--seed -5"
            // reach its range check. A value that starts with two dashes needs the equals form.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // What follows "store" is passed on unread, and the checks after the loop are skipped.
        // Further along, the word is an unknown option unless another option takes it as its
        // value.
        if (a == "store" && i == 0) {
            o.mode = Options::Mode::Store;
            o.storeArgs.assign(args.begin() + 1, args.end());
            return cl;
        } else if (a == "--help" || a == "-h") {
            // Setting a mode does not end the loop: a later mode replaces it, and a bad option
            // further on still makes the parse fail.
            o.mode = Options::Mode::Help;
        } else if (a == "--version") {
            o.mode = Options::Mode::Version;
        } else if (a == "--validate-content") {
            o.mode = Options::Mode::ValidateContent;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--soak") {
            o.soak = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--any-content") {
            o.anyContent = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--hide-texts") {
            o.hideTexts = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            long long n;
            // The order of the tests matters: n has no value until parseInt succeeds, and || stops
            // before reading it. Negative numbers end here, so the cast to unsigned below keeps
            // the value.
            if (!value(v) || !parseInt(v, n) || n < 0) return fail("--seed needs a whole number of 0 or more");
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--clock") {
            if (!value(v) || !engine::DateTime::parse(v))
                return fail("--clock needs a local time such as 2026-12-23T09:30:00");
            o.clock = v;
        } else if (a == "--ads") {
            if (!value(v)) return fail("--ads needs interactive, complete or cancel");
            if (v == "interactive") o.ads = Options::Ads::Interactive;
            else if (v == "complete") o.ads = Options::Ads::Complete;
            else if (v == "cancel") o.ads = Options::Ads::Cancel;
            else return fail("--ads: unknown mode '" + v + "' (interactive, complete or cancel)");
        } else if (a == "--script") {
            if (!value(v)) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--report") {
            if (!value(v)) return fail("--report needs a file");
            o.report = v;
        } else if (a == "--trace-saves") {
            if (!value(v) || v.empty()) return fail("--trace-saves needs a file");
            o.traceSaves = v;
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file");
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a recording");
            o.replay = v;
        } else if (a == "--levels") {
            long long n;
            if (!value(v) || !parseInt(v, n) || n < 1 || n > 100000) return fail("--levels needs a whole number from 1");
            o.levels = static_cast<int>(n);
        } else if (a == "--scene") {
            if (!value(v)) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--content") {
            if (!value(v)) return fail("--content needs a folder");
            o.contentDir = v;
        } else if (a == "--window") {
            long long w, h;
            // A missing value and a value without an x both come out as npos, so one message
            // serves both. "540x960" splits at 3 into "540" and "960"; "540x960x2" leaves "960x2"
            // for the height, which parseInt refuses.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384)
                return fail("--window needs a size such as 540x960");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--lang") {
            if (!value(v) || v.empty()) return fail("--lang needs a language code such as de or pt-BR");
            o.lang = v;
        } else if (a == "--palette") {
            if (!value(v) || v.empty()) return fail("--palette needs a palette: " + paletteChoices());
            o.palette = paletteFromName(v);
            if (!o.palette) return fail("--palette: unknown palette '" + v + "' (" + paletteChoices() + ")");
        } else if (a == "--text-size") {
            long long n;
            // The range is tested before the cast: with a 32-bit int, 4294967396 would otherwise
            // become 100 and pass as an offered size.
            if (!value(v) || !parseInt(v, n) || n < 0 || n > 1000 || !engine::TextSize::offered(static_cast<int>(n)))
                return fail("--text-size needs 100, 125 or 150 (percent)");
            o.textSize = static_cast<int>(n);
        } else if (a == "--font") {
            if (!value(v)) return fail("--font needs a TrueType file");
            o.font = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a PNG file");
            o.screenshot = v;
        } else if (a == "--exit-after") {
            double s;
            // The cap is 366 days, or 31622400 seconds. s is read only once parseSeconds has
            // filled it.
            if (!value(v) || !parseSeconds(v, s) || s > 366.0 * 24 * 3600)
                return fail("--exit-after needs decimal seconds of 0 or more, such as 2.5");
            o.exitAfter = s;
        } else {
            return fail("unknown option '" + a + "'");
        }
        // A plain flag does not call value(), so "--headless=1" leaves an inline value that nobody
        // took and is refused here instead of being quietly ignored.
        if (inlineValue && !valueTaken) return fail(a + " takes no value");
    }
    // Only an interactive mode asked for by name clashes with headless; when --ads is left out,
    // o.ads has no value and this test passes.
    if (o.headless && o.ads && *o.ads == Options::Ads::Interactive)
        return fail("--ads interactive needs a window: use complete or cancel with --headless");
    if (o.autoplay && !o.headless) return fail("--autoplay runs headless: add --headless");
    if (o.soak && !o.autoplay) return fail("--soak checks an autoplay: add --autoplay");
    if (o.autoplay && o.script) return fail("--autoplay and --script cannot be combined");
    if (o.anyContent && !o.replay) return fail("--any-content goes with --replay");
    if (o.record && o.soak) return fail("--record and --soak cannot be combined (a soak is too long to keep)");
    if (o.replay && (o.script || o.autoplay || o.record))
        return fail("--replay plays a recording: it takes no --script, --autoplay or --record");
    // A report or trace that cannot be written must not cost a whole run first.
    auto writable = [&](const char* option, const std::string& name) -> std::optional<std::string> {
        // --report accepts an empty value in the loop, unlike --trace-saves and --record, so
        // "--report=" is caught here.
        if (name.empty()) return std::string(option) + " needs a file";
        const std::string why = engine::OwnedFile::problem(name);
        if (why.empty()) return std::nullopt;
        return std::string(option) + ": " + why;
    };
    // Other modes skip these checks, so --help beside an unusable --report file still parses
    // without an error.
    if (o.mode == Options::Mode::Play) {
        if (o.report)
            if (auto why = writable("--report", *o.report)) return fail(*why);
        if (o.traceSaves)
            if (auto why = writable("--trace-saves", *o.traceSaves)) return fail(*why);
        if (o.record)
            if (auto why = writable("--record", *o.record)) return fail(*why);
    }
    return cl;
}
