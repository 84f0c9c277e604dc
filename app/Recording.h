#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputEvent.h"

// A session as it was played: what decided the run (version, content, seed,
// clock, options, the save it started from), then everything fed to the world
// from outside, frame by frame: input, application events, clicks from
// outside the frame's routing, clock moves, the sound switch, keys pressed for the key map, and where the
// report took its snapshots. Played back into the same game it gives the same
// run (docs/replays.md).
class Recording {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kFormatKey = "bannerroad replay";
    // A session longer than this many entries stops recording (about six
    // hours of play): a recording is for a session, not for a week of one.
    static constexpr size_t kMaxEntries = 4'000'000;

    enum class Op : uint8_t {
        Frame,    // value: the frame's dt
        Input,    // kind, id, x, y: fed to Input
        Focus,    // flag
        Pause,    // flag
        Quit,
        Click,    // text: the path; flag: it clicked
        Clock,    // value: seconds the local clock moved on without frames
        Sound,    // the sound switch flipped (M)
        Snapshot, // text: label; id: index of the extra fields in m_extras, or -1
        Reset,    // the report dropped what its sources had collected
        Poses,    // flag: parts with only meshes are posed (false: nobody draws)
        Hold,     // flag: the desktop's pause began (its panel shows; no frames until it ends)
        Bind,     // text: the key pressed while a key was awaited ("": Escape cancelled)
    };
    struct Entry {
        Op op = Op::Frame;
        engine::InputEvent::Kind kind = engine::InputEvent::Kind::PointerMove;
        bool flag = false;
        int32_t id = 0;
        float x = 0, y = 0;
        double value = 0;
        uint32_t text = 0;
    };

    // What decided the run.
    struct Header {
        std::string game;    // the program's version
        std::string content; // contentHash of the content folder
        uint64_t seed = 1;
        std::string clock;   // the local clock at the start, "yyyy-MM-dd HH:mm:ss.fff"
        std::string scene;   // the first scene; empty: the start scene
        std::string ads = "complete";
        bool headless = true;
        nlohmann::ordered_json save = nlohmann::ordered_json::object();  // the store's rows, as a snapshot lists them
        nlohmann::ordered_json files = nlohmann::ordered_json::object(); // other state files of the data folder
    };

    Header header;

    // ---- recording ----
    void frame(double dt);
    void input(const engine::InputEvent& e);
    void focus(bool on) { push({Op::Focus, {}, on}); }
    void pause(bool on) { push({Op::Pause, {}, on}); }
    void quit() { push({Op::Quit}); }
    void click(const std::string& path, bool clicked);
    void clock(double seconds);
    void sound() { push({Op::Sound}); }
    void bind(const std::string& key);
    void snapshot(const std::string& label, const nlohmann::ordered_json& extra = nullptr);
    void reset() { push({Op::Reset}); }
    // Fields a driver added to the snapshot just recorded.
    void setLastSnapshotExtra(const nlohmann::ordered_json& extra);
    void poses(bool drawn) { push({Op::Poses, {}, drawn}); }
    // The desktop's pause: its panel's own clicks are no input of the game.
    void hold(bool on) {
        m_holding = on;
        push({Op::Hold, {}, on});
    }
    // How the run ended: "ok", or "error" with the report's message.
    void end(const std::string& result, const std::string& error);
    bool full() const { return m_full; }

    // ---- reading ----
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::string& text(uint32_t i) const { return m_texts[i]; }
    const nlohmann::ordered_json& extra(int32_t i) const { return m_extras[static_cast<size_t>(i)]; }
    size_t frameCount() const { return m_frames; }
    double seconds() const { return m_seconds; }
    const std::string& result() const { return m_result; }
    const std::string& endError() const { return m_error; }

    nlohmann::ordered_json toJson() const;
    // Written beside and renamed, so a reader never sees half a recording.
    bool save(const std::filesystem::path& file, std::string& error) const;
    // Every problem names the file and where in it.
    static std::optional<Recording> load(const std::filesystem::path& file, std::string& error);
    static std::optional<Recording> fromJson(const nlohmann::ordered_json& j, const std::string& file, std::string& error);

    // Why this recording cannot be played into this game (another version or
    // other content), or empty when it can.
    std::string refusal(const std::string& gameVersion, const std::string& contentHash) const;

private:
    void push(const Entry& e);
    uint32_t addText(const std::string& s);

    std::vector<Entry> m_entries;
    std::vector<std::string> m_texts;
    std::vector<nlohmann::ordered_json> m_extras;
    size_t m_frames = 0;
    double m_seconds = 0;
    bool m_full = false;
    bool m_holding = false;
    std::string m_result = "ok", m_error;
};

// A digest of every file under the content folder (names and bytes), so a
// recording knows the content it was played with.
std::string contentHash(const std::filesystem::path& contentDir);
