/*
 * Turns the text of a sounds file into named recipes and makes each clip from its recipe when it
 * is first asked for. The two loaders that report a string end in load(), which parses the whole
 * document before it touches the bank. Clips are cached beside their recipes, and a replaced clip
 * is set aside rather than destroyed, so pointers handed out earlier stay valid.
 */
#include "engine/audio/SoundBank.h"

#include <fstream>
#include <sstream>

#include "engine/content/JsonReader.h"

namespace engine {

SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;

bool SoundBank::loadFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (std::string why = JsonReader::readFile(file.string(), text); !why.empty()) {
        error = file.string() + ": " + why;
        return false;
    }
    return loadText(text, file.string(), error);
}

bool SoundBank::loadText(std::string_view text, const std::string& fileName, std::string& error) {
    ContentProblems problems;
    if (load(text, fileName, problems)) return true;
    error = problems.empty() ? fileName + ": cannot be read" : problems.front().text();
    return false;
}

bool SoundBank::load(std::string_view text, const std::string& fileName, ContentProblems& problems) {
    JsonReader reader(fileName, problems);
    nlohmann::ordered_json doc;
    if (!reader.parse(text, doc)) return false;
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
        reader.problem("/clips", "missing; a sounds file is {\"clips\": {\"<name>\": <recipe>, ...}}");
        return false;
    }
    // Reported without returning, so one load also lists the problems of the recipes below.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "clips" && it.key() != "comment")
            reader.problem(JsonReader::at("", it.key()), "unknown key (known keys: clips, comment)");
    std::vector<SoundRecipe> read;
    for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
        const std::string path = JsonReader::at("/clips", it.key());
        if (it.key().empty()) {
            reader.problem(path, "a clip name is empty");
            continue;
        }
        if (auto r = SoundRecipe::parse(it.value(), it.key(), path, reader)) read.push_back(std::move(*r));
    }
    // Entries change only past this point; one bad recipe among ten leaves the bank as it was.
    if (!reader.ok()) return false;
    for (auto& r : read) {
        auto [it, fresh] = m_entries.try_emplace(r.name);
        if (fresh) m_order.push_back(r.name);
        // Moving the old clip out leaves null here, which makes clip() synthesise again from the
        // new recipe. A replaced name keeps its place in m_order.
        if (it->second.clip) m_retired.push_back(std::move(it->second.clip));
        // Must come last: the lines above still read r.name.
        it->second.recipe = std::move(r);
    }
    return true;
}

void SoundBank::add(AudioClip clip) {
    auto [it, fresh] = m_entries.try_emplace(clip.name());
    if (fresh) m_order.push_back(clip.name());
    // Without a recipe the entry rests on its ready-made clip alone, and recipe() returns null for
    // it.
    it->second.recipe.reset();
    if (it->second.clip) m_retired.push_back(std::move(it->second.clip));
    it->second.clip = std::make_unique<AudioClip>(std::move(clip));
}

bool SoundBank::has(std::string_view name) const { return m_entries.find(name) != m_entries.end(); }

const AudioClip* SoundBank::clip(std::string_view name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) return nullptr;
    Entry& e = it->second;
    // Runs once per recipe; later calls return the same pointer until the name is replaced.
    if (!e.clip && e.recipe) e.clip = std::make_unique<AudioClip>(e.recipe->synthesize());
    return e.clip.get();
}

const SoundRecipe* SoundBank::recipe(std::string_view name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() || !it->second.recipe ? nullptr : &*it->second.recipe;
}

void SoundBank::synthesizeAll() {
    for (auto& name : m_order) clip(name);
}

} // namespace engine
