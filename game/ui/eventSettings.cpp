/*
 * Turns presses on the settings panel into stored choices and redraws the panel to match. Language
 * and accessibility take different paths. chooseLanguage switches the Localization system, saves
 * the code and redraws the rows itself, while the accessibility buttons only call a setter and
 * leave the redraw to the listener that awake adds to accessibility::changed. Opening the panel
 * redraws both parts, so a language changed while it was closed shows as well.
 */
#include "game/ui/eventSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Strings.h"
#include "game/core/Accessibility.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"

void rowLanguage::describe(engine::TypeBuilder<rowLanguage>& t) {
    t.field("code", &rowLanguage::code).field("background", &rowLanguage::background).field("label", &rowLanguage::label);
}

void eventSettings::describe(engine::TypeBuilder<eventSettings>& t) {
    t.field("listLanguage", &eventSettings::listLanguage)
        .field("colorChosen", &eventSettings::colorChosen)
        .field("colorOther", &eventSettings::colorOther)
        .field("parentRows", &eventSettings::parentRows)
        .field("txtTapToRun", &eventSettings::txtTapToRun)
        .field("txtPalette", &eventSettings::txtPalette)
        .field("txtReducedMotion", &eventSettings::txtReducedMotion)
        .field("txtTextSize", &eventSettings::txtTextSize)
        .field("panelKeys", &eventSettings::panelKeys);
    t.op("eventOpenClose", &eventSettings::eventOpenClose)
        .op("chooseLanguage", &eventSettings::chooseLanguage)
        .op("toggleTapToRun", &eventSettings::toggleTapToRun)
        .op("cyclePalette", &eventSettings::cyclePalette)
        .op("toggleReducedMotion", &eventSettings::toggleReducedMotion)
        .op("cycleTextSize", &eventSettings::cycleTextSize)
        .op("openKeys", &eventSettings::openKeys);
    // Compares each row with the ones before it, so a pair is reported once; three rows with the
    // same code give three reports.
    t.rule([](const eventSettings& s, engine::RuleReport& r) {
        for (size_t i = 0; i < s.listLanguage.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (s.listLanguage[i].code == s.listLanguage[j].code)
                    r.fail("listLanguage", "two rows for language '" + s.listLanguage[i].code + "'");
    });
}

void eventSettings::awake() {
    // A change made elsewhere (the keys panel, a script) shows here at once.
    accessibility::changed.add([this](accessibility::Setting) { showSettings(); }, this);
}

void eventSettings::onEnable() {
    showLanguages();
    showSettings();
}

// The listener captures this and stays registered while the panel is closed. Without the removal,
// a later change would call into a destroyed panel.
void eventSettings::onDestroy() { accessibility::changed.removeOwner(this); }

void eventSettings::eventOpenClose(bool isOpen) {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
    gameObject().setActive(isOpen);
}

void eventSettings::chooseLanguage(std::string code) {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
    auto& loc = world().system<engine::Localization>();
    // setLanguage comes first because it is also the check: a code it refuses is logged and never
    // reaches Prefs, which leaves the saved choice as it was.
    if (!loc.setLanguage(code)) {
        engine::Log::error("settings: no language '" + code + "'");
        return;
    }
    engine::Prefs::setString(storeKey::language, code);
    showLanguages();
}

void eventSettings::showLanguages() {
    const auto& loc = world().system<engine::Localization>();
    const std::vector<std::string> known = loc.languages();
    for (rowLanguage& row : listLanguage) {
        // A row for a language that Localization does not list is hidden, not removed, so a later
        // call can show it again. Colour and label are set either way.
        const bool offered = std::find(known.begin(), known.end(), row.code) != known.end();
        if (engine::Image* bg = row.background.get()) {
            bg->gameObject().setActive(offered);
            bg->color = row.code == loc.language() ? colorChosen : colorOther;
        }
        if (engine::Text* t = row.label.get()) t->setText(loc.nameOf(row.code));
    }
}

namespace {
void clickSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
}
} // namespace

void eventSettings::toggleTapToRun() {
    clickSound();
    accessibility::setTapToRun(!accessibility::tapToRun());
    // Called after the setter, so the keys are applied with the new value in place.
    accessibility::applyKeys(world());
}

void eventSettings::cyclePalette() {
    clickSound();
    accessibility::setPalette(accessibility::nextPalette(accessibility::palette()));
}

void eventSettings::toggleReducedMotion() {
    clickSound();
    accessibility::setReducedMotion(!accessibility::reducedMotion());
}

void eventSettings::cycleTextSize() {
    clickSound();
    accessibility::setTextSize(accessibility::nextTextSize(accessibility::textSize()));
}

void eventSettings::openKeys() {
    clickSound();
    engine::GameObject* keys = panelKeys.get();
    // The search includes inactive objects because the keys panel may be switched off until this
    // method activates it. The result is not kept in panelKeys, so an empty reference is looked up
    // again on each press.
    if (!keys) keys = world().findIncludingInactive("Canvas/PanelKeys");
    if (!keys) {
        engine::Log::error("settings: no keys panel (Canvas/PanelKeys)");
        return;
    }
    keys->setActive(true);
}

void eventSettings::showSettings() {
    const accessibility::Settings& s = accessibility::settings();
    if (engine::Text* t = txtTapToRun.get()) t->showText(s.tapToRun ? "settings.on" : "settings.off");
    if (engine::Text* t = txtReducedMotion.get()) t->showText(s.reducedMotion ? "settings.on" : "settings.off");
    // The enum name becomes part of the string key, so each name in kPaletteNames needs a matching
    // text under the palette prefix.
    if (engine::Text* t = txtPalette.get())
        t->showText(std::string("palette.") + engine::enumName(accessibility::kPaletteNames, s.palette));
    // The number fills the n argument of the text: a size of 125 passes 125 as a string.
    if (engine::Text* t = txtTextSize.get()) t->showText("settings.percent", {{"n", std::to_string(s.textSize)}});
}
