/*
 * Measures the texts of UI templates in every loaded language and reports those that do not fit.
 * The registered rule walks each template tree from its roots, and check() works out every node's
 * size from its parent's on the way down. For a Text on a canvas, checkText() gathers the string
 * ids it may show, fills in their placeholders and has each string laid out at that size. String
 * tables and fonts are loaded once, at registration, and shared by all runs of the rule.
 */
#include "app/TextFitCheck.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "app/Language.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace {

// Held by a shared pointer inside the rule, so it outlives addTextFitRule(). If no fonts were
// loaded, fontProblem says why.
struct FitSources {
    std::vector<engine::StringTable> tables;
    engine::FontSet fonts;
    std::string fontProblem;
};

// Null means the component has no such field value, and callers then use their own default. The
// pointer leads into the component's own list, so it must not outlive the component.
const engine::FieldValue* fieldOf(const engine::ComponentDesc& c, std::string_view name) {
    for (const auto& f : c.fields)
        if (f.field && f.field->name == name) return &f;
    return nullptr;
}

engine::Vec2 vec2Of(const engine::ComponentDesc& c, std::string_view name, engine::Vec2 fallback) {
    const engine::FieldValue* f = fieldOf(c, name);
    return f ? engine::Vec2(f->vec.x, f->vec.y) : fallback;
}

const engine::ComponentDesc* componentOf(const engine::NodeDesc& n, std::string_view type) {
    for (const auto& c : n.components)
        if (c.type && c.type->name == type) return &c;
    return nullptr;
}

// Placeholders a table's text leaves for code: measured with wide sample values.
engine::TextArgs sampleArgs(const std::vector<std::string>& names, const engine::ComponentDesc& text) {
    engine::TextArgs args;
    // The text's own samples come first, split at the first equals sign; entries without one are
    // skipped. With textArgs "n=5" and the placeholders n and total, the result is n=5 and
    // total=88.
    if (const engine::FieldValue* given = fieldOf(text, "textArgs"))
        for (const auto& item : given->items)
            if (const size_t eq = item.text.find('='); eq != std::string::npos)
                args.emplace_back(item.text.substr(0, eq), item.text.substr(eq + 1));
    for (const auto& n : names)
        if (std::none_of(args.begin(), args.end(), [&](const auto& a) { return a.first == n; })) args.emplace_back(n, "88");
    return args;
}

std::string sizeText(float v) {
    std::ostringstream s;
    s << std::round(v);
    return s.str();
}

// The text sizes measured.
constexpr int kCheckedPercents[] = {100};

// The ids a text may hold: its own and those code may show there instead
// (a family "hat.*" stands for every id of the reference table it names).
std::vector<std::string> idsOf(const engine::ComponentDesc& text, const FitSources& src, engine::ContentProblems& out) {
    std::vector<std::string> ids;
    if (const engine::FieldValue* id = fieldOf(text, "textId"); id && !id->text.empty()) ids.push_back(id->text);
    const engine::FieldValue* also = fieldOf(text, "alsoShows");
    if (!also) return ids;
    const engine::StringTable* reference = src.tables.empty() ? nullptr : &src.tables.front();
    for (size_t k = 0; k < also->items.size(); ++k) {
        const std::string& entry = also->items[k].text;
        // Counts matches even when the id is already in the list, so an entry that only repeats
        // the text's own id is not reported as unknown.
        size_t found = 0;
        if (reference)
            for (const auto& [id, e] : reference->entries)
                if (engine::Text::listedBy(entry, id)) {
                    ++found;
                    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
                }
        if (reference && found == 0) {
            engine::ContentProblem p{text.file ? *text.file : std::string(), text.path + "/alsoShows/" + std::to_string(k),
                                     "no string id '" + entry + "' in " + reference->file};
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
        }
    }
    return ids;
}

void checkText(const engine::ComponentDesc& text, engine::Vec2 size, FitSources& src, std::vector<engine::TextLine>& lines,
               engine::ContentProblems& out) {
    // Done before the fonts are tested, because idsOf() also reports alsoShows entries that match
    // nothing, and that needs no fonts.
    const std::vector<std::string> ids = idsOf(text, src, out);
    if (ids.empty() || src.fonts.empty()) return;
    const engine::FieldValue* fs = fieldOf(text, "fontSize");
    const engine::FieldValue* minFs = fieldOf(text, "minFontSize");
    const engine::FieldValue* wrap = fieldOf(text, "wrap");
    const float fontSize = fs ? static_cast<float>(fs->i) : 36.0f;
    // Without a minimum of its own a text may shrink to 60 %: at the default size 36 that is 21.6,
    // rounded to 22, and never less than 1.
    float floor = std::max(1.0f, std::round(fontSize * 0.6f));
    // A minimum above the font size is cut down to it: with size 36 and minimum 40 the floor is
    // 36, so the text may not shrink at all.
    if (minFs && minFs->i > 0) floor = std::min(fontSize, static_cast<float>(minFs->i));
    for (const std::string& id : ids)
        for (const engine::StringTable& table : src.tables) {
            const engine::StringTable::Entry* e = table.find(id);
            // A language that lacks the id is passed over here; this check is only about size.
            if (!e) continue;
            // The font set is shared by all tables, so the language is set before any of this
            // table's strings are measured.
            src.fonts.prefer(table.language);
            for (int k = 0; k < 4; ++k) {
                // Each non-empty form of an entry is measured by itself, so one id can give
                // several problems in the same language.
                if (e->forms[k].empty()) continue;
                const engine::TextArgs args = sampleArgs(engine::placeholdersOf(e->forms[k]), text);
                const std::string shown = engine::formatText(e->forms[k], args);
                // Each text size the player may choose; the smallest that fails is told.
                for (const int percent : kCheckedPercents) {
                    // Scales the font size and its floor but not the rect, so a larger text size
                    // has to fit into the same room.
                    const float scale = static_cast<float>(percent) / 100.0f;
                    const engine::TextFit fit =
                        engine::fitText(shown, size.x, size.y, fontSize * scale, floor * scale, !wrap || wrap->b, src.fonts, lines);
                    if (fit.fits) continue;
                    engine::ContentProblem p{text.file ? *text.file : std::string(), text.path,
                                             "'" + id + "' in " + table.language + " (\"" + shown + "\") does not fit its " +
                                                 sizeText(size.x) + " x " + sizeText(size.y) + " rect at " +
                                                 sizeText(floor * scale) + " or more" +
                                                 (percent == 100 ? std::string() : " (text size " + std::to_string(percent) + " %)") +
                                                 " (it needs " + sizeText(fit.size) + ")"};
                    // A prefab is checked alone and again in every file that uses it.
                    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
                    // The first failure is the smallest one only as long as kCheckedPercents is in
                    // rising order.
                    break;
                }
            }
        }
}

void check(const engine::NodeDesc& node, engine::Vec2 parent, bool onCanvas, FitSources& src, std::vector<engine::TextLine>& lines,
           engine::ContentProblems& out) {
    // A node with neither a Canvas nor a RectTransform hands its parent's size on unchanged.
    engine::Vec2 size = parent;
    const engine::ComponentDesc* rect = componentOf(node, "RectTransform");
    if (const engine::ComponentDesc* canvas = componentOf(node, "Canvas")) {
        const engine::FieldValue* mode = fieldOf(*canvas, "renderMode");
        // The flag is passed by value, so it holds for this node and those below it, not for its
        // siblings.
        onCanvas = true;
        // A screen canvas is the reference screen; one in the world is as large as its own rect.
        if (mode && mode->i == static_cast<int64_t>(engine::RenderMode::WorldSpace))
            size = rect ? vec2Of(*rect, "sizeDelta", engine::Vec2(100)) : parent;
        else
            size = vec2Of(*canvas, "referenceResolution", engine::Vec2(1080, 1920));
    } else if (rect) {
        // A template's root is placed by code: taken as it would sit on the screen.
        onCanvas = true;
        const engine::Vec2 a0 = vec2Of(*rect, "anchorMin", engine::Vec2(0.5f)), a1 = vec2Of(*rect, "anchorMax", engine::Vec2(0.5f));
        // The share of the parent between the anchors plus sizeDelta. In a parent of 1080 x 1920,
        // anchors (0, 0) to (1, 0) with sizeDelta (-80, 120) give 1000 x 120. With the default
        // anchors, both at the centre, the share is zero and sizeDelta alone is the size.
        size = parent * (a1 - a0) + vec2Of(*rect, "sizeDelta", engine::Vec2(100));
    }
    // Rects without a positive width and height are left out, for instance one whose negative
    // sizeDelta uses up the whole parent.
    if (const engine::ComponentDesc* text = componentOf(node, "Text"); text && onCanvas && size.x > 0 && size.y > 0)
        checkText(*text, size, src, lines, out);
    for (const auto& child : node.children) check(child, size, onCanvas, src, lines, out);
}

} // namespace

void addTextFitRule(const std::string& contentDir) {
    auto src = std::make_shared<FitSources>();
    engine::ContentProblems ignored; // the tables' own problems are reported by their file rule
    src->tables = engine::loadTables(contentDir + "/strings", ignored);
    const std::string dir = interfaceFontDir(contentDir);
    if (dir.empty()) src->fontProblem = "no interface fonts (fonts.json) beside the content or in the build";
    else src->fonts.loadDir(dir, src->fontProblem);
    // Shared between the rule's runs, so missing fonts are reported once and not again for each
    // template.
    auto reported = std::make_shared<bool>(false);
    engine::ContentValidator::instance().addTreeRule("ui: every text fits its rect in every language",
        [src, reported, contentDir](const engine::Template& tree, engine::ContentProblems& out) {
            if (src->fonts.empty() && !*reported) {
                out.push_back({contentDir + "/strings", "", "texts not measured: " + src->fontProblem});
                *reported = true;
            }
            // Without fonts only the alsoShows lists are checked.
            std::vector<engine::TextLine> lines;
            // Roots start from the reference screen with onCanvas false, so a Text counts only
            // once a Canvas or RectTransform is met on it or above it. The `lines` buffer is
            // handed down to each measurement.
            for (const auto& root : tree.roots()) check(root, engine::Vec2(1080, 1920), false, *src, lines, out);
        });
}
