/*
 * Turns a text id and its arguments into the string drawn, and remembers that result. Waking,
 * showing an id and refreshing all end in resolve(), which asks Localization and keeps a copy of
 * the answer in m_resolved. refresh() compares the copy with the current text to learn whether
 * code has written the text directly since.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text)
        .field("textId", &Text::textId)
        .field("textArgs", &Text::textArgs)
        .field("alsoShows", &Text::alsoShows)
        .field("fontSize", &Text::fontSize)
        .field("minFontSize", &Text::minFontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bold", &Text::bold);
    t.op("setText", &Text::setText);
    t.op("setTextId", &Text::setTextId);
}

void Text::awake() {
    keepContentId();
    if (!textId.empty()) refresh();
}

// For "hat.*" the first four characters must equal "hat.", and the id must be longer than that:
// "hat.red" matches, "hat." alone does not.
bool Text::listedBy(std::string_view entry, std::string_view id) {
    if (entry.size() >= 2 && entry.substr(entry.size() - 2) == ".*")
        return id.size() > entry.size() - 1 && id.substr(0, entry.size() - 1) == entry.substr(0, entry.size() - 1);
    return entry == id;
}

bool Text::mayShow(std::string_view id) const {
    const std::string_view own = m_contentIdKept ? std::string_view(m_contentId) : std::string_view(textId.name);
    if (id == own) return true;
    return std::any_of(alsoShows.begin(), alsoShows.end(), [&](const std::string& e) { return listedBy(e, id); });
}

void Text::showText(std::string id, TextArgs args) {
    // Must run before textId is overwritten below, or the new id would be taken for the content's
    // own.
    keepContentId();
    // One report per object; later unlisted ids are shown silently.
    if (!m_unlistedReported && world().system<Localization>().requireListedIds && !mayShow(id)) {
        // Shown all the same: only the content check misses it.
        m_unlistedReported = true;
        const std::string what = "text: " + gameObject().path() + " shows '" + id +
                                 "', which is neither its textId nor in its alsoShows (the fit check cannot measure it there)";
        Log::error(what);
        world().noteFailure(what);
    }
    textId.name = std::move(id);
    m_args = std::move(args);
    resolve();
}

void Text::refresh() {
    if (textId.empty()) return;
    // Code that wrote the text itself owns it now: a language switch must not undo that.
    if (m_resolved && text != *m_resolved) {
        textId.clear();
        m_resolved.reset();
        return;
    }
    resolve();
}

void Text::resolve() {
    // The two argument sources are never merged: textArgs count only while m_args is empty. "n=3"
    // splits at its first '='; an entry without one is skipped.
    if (m_args.empty() && !textArgs.empty()) {
        TextArgs fromContent;
        for (const std::string& a : textArgs) {
            const size_t eq = a.find('=');
            if (eq != std::string::npos) fromContent.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        }
        text = world().system<Localization>().text(textId.name, fromContent);
    } else {
        text = world().system<Localization>().text(textId.name, m_args);
    }
    m_resolved = text;
}

int Text::fontFloor() const {
    if (minFontSize > 0) return std::min(minFontSize, fontSize);
    // A fontSize of 36 gives 21.6, rounded to 22.
    return std::max(1, static_cast<int>(std::lround(fontSize * 0.6)));
}

} // namespace engine
