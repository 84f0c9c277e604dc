#pragma once
#include "engine/content/TypeInfo.h"

// One gift of the progress track: a hat that several wins fill toward.
struct dataProcess {
    int ratioOneProcess = 0; // percent of the bar one won level adds
    engine::SpriteName sprIcon;
    int idIcon = 0; // hat id: child index of the player's hat holder

    static void describe(engine::TypeBuilder<dataProcess>& t) {
        t.field("ratioOneProcess", &dataProcess::ratioOneProcess)
            .field("sprIcon", &dataProcess::sprIcon)
            .field("idIcon", &dataProcess::idIcon);
        t.rule([](const dataProcess& d, engine::RuleReport& r) {
            if (d.ratioOneProcess <= 0) r.fail("ratioOneProcess", "must be above 0, or the bar never fills");
            if (d.idIcon <= 0) r.fail("idIcon", "must name a hat (0 is no hat)");
        });
    }
};
