#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentProblem.h"

namespace engine {

// The game's clips by name, synthesised from the recipes of a sounds file
// (content/sounds.json; format in docs/sound-format.md). Recipes are checked
// completely when loaded; a clip is synthesised the first time it is asked
// for (or all at once by synthesizeAll) and kept for the bank's life, so a
// clip reference stays valid as long as the bank.
class SoundBank {
public:
    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Adds (or replaces) the recipes of a file. On a problem nothing is
    // added, and each broken recipe is added to `problems` (file, JSON
    // Pointer, rule), as every content reader reports them.
    bool load(std::string_view text, const std::string& fileName, ContentProblems& problems);
    // The same, with the first problem as text: "<file>: <json pointer>: <problem>".
    bool loadFile(const std::filesystem::path& file, std::string& error);
    bool loadText(std::string_view text, const std::string& fileName, std::string& error);

    // A ready-made clip under its own name (tools and tests).
    void add(AudioClip clip);

    bool has(std::string_view name) const;
    // Names in file order.
    const std::vector<std::string>& names() const { return m_order; }
    size_t size() const { return m_order.size(); }
    // The clip, synthesised on first use; null for an unknown name.
    const AudioClip* clip(std::string_view name);
    const SoundRecipe* recipe(std::string_view name) const;
    // Synthesises every clip not made yet, so no frame pays for it later.
    void synthesizeAll();

private:
    struct Entry {
        std::optional<SoundRecipe> recipe;
        std::unique_ptr<AudioClip> clip;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
    std::vector<std::string> m_order;
    std::vector<std::unique_ptr<AudioClip>> m_retired; // replaced clips a backend may still hold
};

} // namespace engine
