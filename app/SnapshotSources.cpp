#include "app/SnapshotSources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Application.h"
#include "app/Snapshot.h"
#include "app/StatsOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VisibleTexts.h"
#include "game/GameSnapshot.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"

void installSnapshotSources() {
    static bool done = false;
    if (done) return;
    done = true;
    Snapshot::setProvider("panels", [](Application&, nlohmann::ordered_json& v) {
        v = nlohmann::ordered_json::array();
        for (auto& name : shownPanelNames()) v.push_back(name);
    });
    // What a player can read: the interface's and the world's labels, in draw order.
    Snapshot::setProvider("texts", [](Application& app, nlohmann::ordered_json& v) {
        v = nlohmann::ordered_json::array();
        // Where it is drawn (frame pixels), in what colour and size: what the
        // contrast and size checks read.
        auto hex = [](const engine::Color& c) {
            char s[10];
            auto b = [](float x) { return static_cast<unsigned>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
            std::snprintf(s, sizeof s, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
            return std::string(s);
        };
        for (const auto& t : engine::visibleTexts(app.world())) {
            // F3's figures are not the game's and are not recorded: a replay would not show them.
            if (t.path.rfind(std::string(StatsOverlay::kRootName) + "/", 0) == 0) continue;
            const auto& r = t.screenRect;
            v.push_back({{"path", t.path},
                         {"text", t.text},
                         {"rect", {std::lround(r.min.x), std::lround(r.min.y), std::lround(r.max.x), std::lround(r.max.y)}},
                         {"color", hex(t.color)},
                         {"px", std::lround(t.fontSizePx)},
                         {"fitPx", std::lround(t.drawnPx)},
                         {"bold", t.bold},
                         {"world", t.inWorld}});
        }
    });
    // What a finger can press: each button's press area in frame pixels (the size and reach checks).
    Snapshot::setProvider("buttons", [](Application& app, nlohmann::ordered_json& v) {
        v = nlohmann::ordered_json::array();
        auto* ui = app.world().findSystem<engine::UiSystem>();
        if (!ui) return;
        for (const auto& b : ui->pressTargets()) {
            const auto& r = b.screen;
            v.push_back({{"path", b.object->path()},
                         {"rect", {std::lround(r.min.x), std::lround(r.min.y), std::lround(r.max.x), std::lround(r.max.y)}},
                         {"interactable", b.interactable}});
        }
    });
    Snapshot::setProvider("crowd", [](Application&, nlohmann::ordered_json& v) { v = crowdSize(); });
    // What the run left of the track: pieces smashed or used, pickups taken or not offered.
    Snapshot::setProvider("track", [](Application&, nlohmann::ordered_json& v) {
        v = nlohmann::ordered_json::object();
        v["hidden"] = hiddenTrackPieces();
        v["bonusCoins"] = bonusCoins();
    });
    // The counters as the game holds them (the store shows what was written).
    Snapshot::setProvider("profile", [](Application&, nlohmann::ordered_json& v) {
        v = nlohmann::ordered_json::object();
        for (const auto& f : profile::fields()) v[f.key] = *f.field;
        v["levelUpHP"] = infoPlayer::levelUpHP;
    });
    Snapshot::setProvider("sounds", [](Application& app, nlohmann::ordered_json& v) {
        if (auto* audio = app.world().findSystem<engine::AudioSystem>())
            if (auto* rec = audio->recorder()) v = engine::RecordingAudioBackend::toJson(rec->take());
    });
    auto services = [](Application& app) { return app.world().findSystem<engine::Services>(); };
    Snapshot::setProvider("analytics", [services](Application& app, nlohmann::ordered_json& v) {
        if (auto* s = services(app)) v = engine::ServiceJournal::toJson(s->journal().takeAnalytics());
    });
    Snapshot::setProvider("ads", [services](Application& app, nlohmann::ordered_json& v) {
        if (auto* s = services(app)) v = engine::ServiceJournal::toJson(s->journal().takeAds());
    });
    Snapshot::setProvider("notifications", [services](Application& app, nlohmann::ordered_json& v) {
        if (auto* s = services(app)) v = engine::ServiceJournal::toJson(s->journal().takeNotifications());
    });
    Snapshot::setProvider("urls", [services](Application& app, nlohmann::ordered_json& v) {
        if (auto* s = services(app)) v = engine::ServiceJournal::toJson(s->journal().takeUrls());
    });
}
