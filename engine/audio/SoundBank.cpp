#include "engine/audio/SoundBank.h"

#include <fstream>
#include <sstream>

namespace engine {

SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;

bool SoundBank::loadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadText(ss.str(), file.string(), error);
}

bool SoundBank::loadText(std::string_view text, const std::string& fileName, std::string& error) {
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    }
    return loadJson(doc, fileName, error);
}

bool SoundBank::loadJson(const nlohmann::ordered_json& doc, const std::string& fileName, std::string& error) {
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
        error = fileName + ": clips: missing; a sounds file is {\"clips\": {\"<name>\": <recipe>, ...}}";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "clips" && it.key() != "comment") {
            error = fileName + ": " + it.key() + ": unknown key (known keys: clips, comment)";
            return false;
        }
    std::vector<SoundRecipe> read;
    for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
        if (it.key().empty()) {
            error = fileName + ": clips: a clip name is empty";
            return false;
        }
        std::string why;
        auto r = SoundRecipe::parse(it.value(), it.key(), "clips." + it.key(), why);
        if (!r) {
            error = fileName + ": " + why;
            return false;
        }
        read.push_back(std::move(*r));
    }
    for (auto& r : read) {
        auto [it, fresh] = m_entries.try_emplace(r.name);
        if (fresh) m_order.push_back(r.name);
        if (it->second.clip) m_retired.push_back(std::move(it->second.clip));
        it->second.recipe = std::move(r);
    }
    return true;
}

void SoundBank::add(AudioClip clip) {
    auto [it, fresh] = m_entries.try_emplace(clip.name());
    if (fresh) m_order.push_back(clip.name());
    it->second.recipe.reset();
    if (it->second.clip) m_retired.push_back(std::move(it->second.clip));
    it->second.clip = std::make_unique<AudioClip>(std::move(clip));
}

bool SoundBank::has(std::string_view name) const { return m_entries.find(name) != m_entries.end(); }

const AudioClip* SoundBank::clip(std::string_view name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) return nullptr;
    Entry& e = it->second;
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
