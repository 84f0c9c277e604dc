#include "game/ui/eventSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Strings.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"

void rowLanguage::describe(engine::TypeBuilder<rowLanguage>& t) {
    t.field("code", &rowLanguage::code).field("background", &rowLanguage::background).field("label", &rowLanguage::label);
}

void eventSettings::describe(engine::TypeBuilder<eventSettings>& t) {
    t.field("listLanguage", &eventSettings::listLanguage)
        .field("colorChosen", &eventSettings::colorChosen)
        .field("colorOther", &eventSettings::colorOther)
        .field("parentRows", &eventSettings::parentRows);
    t.op("eventOpenClose", &eventSettings::eventOpenClose).op("chooseLanguage", &eventSettings::chooseLanguage);
    t.rule([](const eventSettings& s, engine::RuleReport& r) {
        for (size_t i = 0; i < s.listLanguage.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (s.listLanguage[i].code == s.listLanguage[j].code)
                    r.fail("listLanguage", "two rows for language '" + s.listLanguage[i].code + "'");
    });
}

void eventSettings::onEnable() { showLanguages(); }

void eventSettings::eventOpenClose(bool isOpen) {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
    gameObject().setActive(isOpen);
}

void eventSettings::chooseLanguage(std::string code) {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
    auto& loc = world().system<engine::Localization>();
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
        const bool offered = std::find(known.begin(), known.end(), row.code) != known.end();
        if (engine::Image* bg = row.background.get()) {
            bg->gameObject().setActive(offered);
            bg->color = row.code == loc.language() ? colorChosen : colorOther;
        }
        if (engine::Text* t = row.label.get()) t->setText(loc.nameOf(row.code));
    }
}
