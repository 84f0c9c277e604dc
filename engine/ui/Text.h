#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Strings.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextFit.h"

namespace engine {

// A line or block of text in its object's rect. The font size is in canvas
// units (reference pixels on a screen-space canvas); the renderer shapes and
// wraps it.
// With a `textId` the text comes from the world's string tables in the
// language shown (with the arguments code gave it) and is redrawn when the
// language changes; a plain `setText` drops the id.
// A text too long for its rect is drawn smaller, down to `minFontSize`
// (0: three fifths of `fontSize`), then wrapped where the rect is tall enough.
// Code may show only the content's own id or one listed in `alsoShows`, so
// the content check measures every text a rect will hold.
class Text : public Graphic {
public:
    std::string text;
    StringId textId;
    std::vector<std::string> textArgs; // content's arguments, "n=3"; code's showText replaces them
    // Ids code may show here instead of `textId`; "hat.*" stands for every id starting "hat.".
    std::vector<std::string> alsoShows;
    int fontSize = 36;
    int minFontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // false: one line unless it only fits wrapped
    bool bold = false;

    Text() { color = Color{0.2f, 0.2f, 0.2f, 1.0f}; }

    static void describe(TypeBuilder<Text>& t);

    void awake() override;

    void setText(std::string s) {
        keepContentId();
        textId.clear();
        m_args.clear();
        m_resolved.reset();
        text = std::move(s);
    }
    // The table's text for `id` with its {placeholders} filled.
    void showText(std::string id, TextArgs args = {});
    void setTextId(std::string id) { showText(std::move(id)); }
    const TextArgs& args() const { return m_args; }
    // Reads the text for the id again (the language changed).
    void refresh();

    // The smallest size the fit may use.
    int fontFloor() const;
    // How the text is drawn in a rect of `size` at a text size: its own size
    // and floor times `scale` (the frame builder's rule).
    TextFit fitFor(Vec2 size, const FontSet& fonts, float scale, std::vector<TextLine>& scratch) const {
        return fitText(text, size.x, size.y, static_cast<float>(fontSize) * scale, static_cast<float>(fontFloor()) * scale,
                       wrap, fonts, scratch);
    }

    // Whether code may show `id` here: the content's own id or one `alsoShows` lists.
    bool mayShow(std::string_view id) const;
    // Whether `entry` of an `alsoShows` list stands for `id`.
    static bool listedBy(std::string_view entry, std::string_view id);

    // The frame builder's last fit, kept while the text, its rect and the fonts stay.
    struct FitMemo {
        std::string text;
        float width = -1, height = -1;
        int fontSize = 0, floor = 0;
        bool wrap = false;
        uint32_t fonts = 0;
        float scale = 1;
        TextFit fit;
    };
    mutable FitMemo fitMemo;

private:
    void resolve();
    void keepContentId() {
        if (m_contentIdKept) return;
        m_contentId = textId.name;
        m_contentIdKept = true;
    }
    TextArgs m_args;
    std::string m_contentId; // the id content gave, before code showed any other
    bool m_contentIdKept = false;
    bool m_unlistedReported = false;
    std::optional<std::string> m_resolved; // what the id last gave
};

} // namespace engine
