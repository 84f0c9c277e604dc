/*
 * Builds the objects the construction tests share and keeps pointers to them. SetUp installs a
 * clock that tests move by hand, profile fills the store, and buildScene loads the profile and
 * creates camera, plots, manager and, if wanted, the producer. buildMap and buildEffect come after
 * buildScene, the former because it adds the zoom to the camera made there. Components are
 * assigned their references on an inactive object, which is then switched on.
 */
#pragma once
// A small construction scene built in code: the profile, the controller with
// a three-building table, the producer, the map camera and the build effect.
#include "game/RunFixture.h"

#include "engine/core/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "game/construction/ZoomInZoomOut.h"
#include "game/construction/buildCastle.h"
#include "game/construction/buildManager.h"
#include "game/construction/hightLightBuild.h"
#include "game/construction/itemUpgradeConstruction.h"
#include "game/core/infoBuildConstruction.h"

class ConstructionFixture : public RunFixture {
public:
    // Belongs to the world once SetUp has handed it over. A test that makes a new world has to
    // install a new clock and reset this pointer before using it again.
    engine::ManualClock* clock = nullptr;
    buildManager* manager = nullptr;
    // Stays null when buildScene is called without the producer.
    buildCastle* castle = nullptr;
    engine::Camera* cam = nullptr;
    ZoomInZoomOut* zoom = nullptr;
    hightLightBuild* effect = nullptr;
    engine::GameObject* plots = nullptr;

    // The base has to run first because it provides the world that receives the clock. The date is
    // fixed, so texts and time spans computed from it come out the same on each run.
    void SetUp() override {
        RunFixture::SetUp();
        auto c = std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 12, 0, 0));
        clock = c.get();
        w().setClock(std::move(c));
    }

    // Castle (cap 100 / 200 / 400, 10 / 20 / 30 a step), market and lake.
    static std::vector<dataConstruction> table() {
        // Entry l of each list belongs to level l, and the number of prices decides how many
        // levels there are. Pictures are named after type and level, such as "picMarket0" on the
        // map and "iconMarket0" on the card. The coin cap is optional and given for the castle
        // alone.
        auto row = [](typeConstruction t, std::vector<int> price, std::vector<int> spawn, std::vector<int> cap = {}) {
            dataConstruction d;
            d.type = t;
            // Has to be read before the next line moves the prices out of the vector.
            d.maxLevel = static_cast<int>(price.size());
            d.itemUpgrade = std::move(price);
            d.coinSpawn = std::move(spawn);
            d.coinMax = std::move(cap);
            const std::string n(typeConstructionName(t));
            for (int l = 0; l < d.maxLevel; ++l) {
                d.sprConstruction.push_back({"pic" + n + std::to_string(l)});
                d.sprIconConstruction.push_back({"icon" + n + std::to_string(l)});
            }
            return d;
        };
        return {row(typeConstruction::Castle, {2, 2, 4}, {10, 20, 30}, {100, 200, 400}),
                row(typeConstruction::Market, {1, 3, 5, 7}, {5, 6, 7, 8}),
                row(typeConstruction::Lake, {4, 6, 9}, {50, 60, 70})};
    }

    // Writes the store and loads the profile from it, as a scene start does.
    void profile(std::initializer_list<std::pair<const char*, int>> keys) {
        for (auto& [k, v] : keys) engine::Prefs::setInt(k, v);
        infoPlayer::load();
        infoBuildConstruction::load();
    }

    // The controller (with a plot image per row, each with an effect mark)
    // and, unless `producer` is false, the idle producer.
    void buildScene(bool producer = true, std::vector<dataConstruction> rows = table()) {
        // Loads the statics from the store again, so a value a test set only in the statics before
        // this call is overwritten.
        infoPlayer::load();
        infoBuildConstruction::load();
        auto* camObj = inactive("camera");
        camObj->setTag("MainCamera");
        cam = camObj->addComponent<engine::Camera>();
        cam->orthographic = true;
        // Half the height of the view: 5 units above and 5 below the centre.
        cam->orthographicSize = 5;
        camObj->transform().setPosition({0, 0, -10});
        camObj->setActive(true);

        plots = w().createObject("plots");
        auto* o = inactive("manager");
        manager = o->addComponent<buildManager>();
        for (auto& r : rows) {
            auto* p = w().createObject(std::string(typeConstructionName(r.type)), &plots->transform());
            // Plots stand 4 units apart in the order of the enum, all at height 3; the Market
            // comes out at x = 4.
            p->transform().setPosition({static_cast<float>(static_cast<int>(r.type)) * 4.0f, 3.0f, 0});
            // The mark must be the plot's first child, since the effect is expected there. Its
            // offset puts it at height 2.
            w().createObject("fx", &p->transform())->transform().setLocalPosition({0, -1, 0});
            r.spriteRendererConstruction = p->addComponent<engine::Image>();
        }
        // Comes after the loop because the loop still writes each plot's image into its row; after
        // the move the rows belong to the manager.
        manager->listDataConstruction = std::move(rows);
        auto* src = w().createObject("audio", &o->transform());
        manager->audioSource = src->addComponent<engine::AudioSource>();
        manager->audioClipClick.name = "clip1";
        manager->audioClipBuild.name = "clip2";
        manager->audioClipBuildFinish.name = "clip3";
        manager->audioClipGetCoin.name = "clip4";
        manager->audioClipCoin.name = "clip5";
        // The bank uses the same names as the manager's clips, and these names reappear in the
        // recorded sounds, as in "audio/clip1/play".
        for (const char* n : {"clip1", "clip2", "clip3", "clip4", "clip5"})
            w().system<engine::AudioSystem>().bank().add(engine::AudioClip(n, std::vector<float>(4410, 0.1f)));
        manager->iconNoti = w().createObject("iconNoti", &o->transform());
        manager->coinText = w().createObject("coinText", &o->transform())->addComponent<engine::Text>();
        manager->txtItemBuild = w().createObject("items1", &o->transform())->addComponent<engine::Text>();
        manager->txtItemBuild2 = w().createObject("items2", &o->transform())->addComponent<engine::Text>();
        manager->panelUpgrade = w().createObject("panelUpgrade", &o->transform());
        manager->popupUpgrade = w().createObject("popup", &manager->panelUpgrade->transform());
        o->setActive(true);
        if (producer) {
            auto* c = inactive("castle");
            castle = c->addComponent<buildCastle>();
            castle->txtTime = w().createObject("time", &c->transform())->addComponent<engine::Text>();
            // A marker text: if it is still there after the start, the producer has not written a
            // countdown.
            castle->txtTime->setText("scene text");
            castle->txtCoin = w().createObject("coins", &c->transform())->addComponent<engine::Text>();
            castle->imgBar = w().createObject("bar", &c->transform())->addComponent<engine::Image>();
            castle->iconNotiCoin = w().createObject("noti", &c->transform());
            castle->iconNotiCoin->setActive(false);
            c->setActive(true);
        }
        // Lets the new objects run their first frame. The producer's countdown takes its first
        // step here, which is why a fresh cycle of 600 s reads 599 afterwards.
        frames(1);
    }

    // A 20 x 30 map centred at the origin, and the zoom on the camera.
    void buildMap() {
        auto* m = inactive("map");
        auto* rt = m->addComponent<engine::RectTransform>();
        rt->setSizeDelta({20, 30});
        auto* map = m->addComponent<engine::Image>();
        m->setActive(true);
        // The camera object is switched off while the zoom gets its map and limits, so the
        // component does not run half assigned.
        cam->gameObject().setActive(false);
        zoom = cam->gameObject().addComponent<ZoomInZoomOut>();
        zoom->sprMap = map;
        // Limits for the camera's orthographic size, which starts between them at 5.
        zoom->minZoom = 3;
        zoom->maxZoom = 8;
        cam->gameObject().setActive(true);
    }

    void buildEffect() {
        auto* o = inactive("effect");
        effect = o->addComponent<hightLightBuild>();
        effect->parentIconBuild = w().createObject("icon", &o->transform());
        // Hidden to begin with, so a test that finds it active knows the effect switched it on.
        effect->parentIconBuild->setActive(false);
        o->setActive(true);
        frames(1);
    }

    // Looks the image up through the manager on each call, so it follows the current scene and
    // needs buildScene to have run.
    engine::Image* plot(typeConstruction t) { return manager->getDataConstruction(t)->spriteRendererConstruction.get(); }
    // A disabled image counts as no picture, whatever sprite it already holds.
    std::string shownPicture(typeConstruction t) {
        engine::Image* i = plot(t);
        return i->enabled() ? i->sprite.name : "";
    }
};
