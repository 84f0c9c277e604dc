/*
 * Adds the UI enumerations, the button call struct and the component types to the registry under
 * their content names, then gives the shared ContentValidator its UI rules. Translated string
 * tables are checked against the en.json in their own folder, and font lists are accepted without
 * a look inside. A name source offers the ids of the English table, read from disk on each call,
 * as the valid StringId values.
 */
#include "engine/ui/UiRegistration.h"

#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FaceCamera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiComponents(ComponentRegistry& r) {
    r.addEnum("RenderMode", kRenderModeNames);
    r.addEnum("TextAnchor", kTextAnchorNames);
    r.addEnum("FillMethod", kFillMethodNames);
    r.addEnum("GridCorner", GridLayoutGroup::kCornerNames);
    r.addEnum("GridAxis", GridLayoutGroup::kAxisNames);
    r.addEnum("GridConstraint", GridLayoutGroup::kConstraintNames);
    r.addStruct<ButtonCall>("ButtonCall");

    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<GridLayoutGroup>("GridLayoutGroup");
    r.add<PageView>("PageView");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<FaceCamera>("FaceCamera");

    // String tables: each one whole beside English; content names only ids English has.
    auto& v = ContentValidator::instance();
    v.addFileRule("strings/*.json", [](const ContentFile& f, ContentProblems& out) {
        StringTable table;
        if (!StringTable::parse(f.file, f.text, table, out)) return;
        // The default language is what the others are measured against, so its own table needs
        // nothing beyond parsing.
        if (table.language == Localization::kDefault) return;
        StringTable en;
        ContentProblems ignored; // en.json reports its own problems
        // The folder comes from the checked file's path, so strings/de.json is held against
        // strings/en.json.
        const std::string enFile = (std::filesystem::path(f.file).parent_path() / "en.json").string();
        if (!StringTable::load(enFile, en, ignored)) {
            out.push_back({f.file, "", "no usable English table (" + enFile + ") to check it against"});
            return;
        }
        // Reached once both tables have parsed; a table that fails to parse has already put its
        // problems in out.
        checkTable(en, table, out);
    });
    // The installed fonts' list sits with the content; it is the build's own output.
    v.addFileRule("fonts/*.json", [](const ContentFile&, ContentProblems&) {});
    v.addNameSource(FieldKind::StringId, [](const std::string& contentDir) {
        StringTable en;
        ContentProblems ignored;
        // Load problems are dropped here because the strings rule reports them when it reads
        // en.json itself.
        StringTable::load((std::filesystem::path(contentDir) / "strings" / "en.json").string(), en, ignored);
        std::vector<std::string> ids;
        for (const auto& [id, e] : en.entries) ids.push_back(id);
        return ids;
    });
}

} // namespace engine
