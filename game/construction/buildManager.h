#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"
#include "game/construction/dataConstruction.h"

// The construction scene's controller: shows every building at its level,
// works out the production rate and the storage cap, runs the upgrade
// pop-up, glides the camera to a building just bought, plays the scene's
// sounds and leads back to the run scene.
class buildManager : public engine::Component {
public:
    static inline engine::InstanceSlot<buildManager> instance{engine::ClaimStep::WhenCreated};

    std::vector<dataConstruction> listDataConstruction;
    engine::Ref<engine::GameObject> panelUpgrade;
    engine::Ref<engine::GameObject> popupUpgrade;
    engine::Ref<engine::GameObject> panelLoadingGame;
    float coinMax = 0;
    int levelConstructionUpgrade = 0;
    int isBuild = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSourceMusic; // plays by itself
    // More players beside audioSource, so a build sound is not cut off by the
    // click or coin that follows it: a sound goes to the first silent one.
    std::vector<engine::Ref<engine::AudioSource>> audioSourcesMore;
    engine::ClipName audioClipCoin;
    engine::ClipName audioClipBuild;
    engine::ClipName audioClipBuildFinish;
    engine::ClipName audioClipClick;
    engine::ClipName audioClipGetCoin;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> txtItemBuild;
    engine::Ref<engine::Text> txtItemBuild2;
    engine::Ref<engine::GameObject> titleCoin;
    engine::Ref<engine::GameObject> btnBack;
    engine::Ref<engine::GameObject> titleItemBuild1;
    engine::Ref<engine::GameObject> titleItemBuild2;
    engine::Ref<engine::GameObject> iconNoti;
    int levelBuild = 0;
    float coinPlus = 0;
    int coinPlusOneConstruction = 0;
    bool isOpenPupupUpgrade = false;
    // How far below a bought building the camera stops, as a share of the
    // view's half height: the building then sits clear of the buttons along
    // the bottom of the screen.
    float frameLift = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // First row of that kind, in list order; null when none.
    dataConstruction* getDataConstruction(typeConstruction type);
    // Shows the building's picture at its stored level (nothing while unbuilt).
    void eventUpgradeConstruction(typeConstruction type, bool isUpgrade);
    void loadConstruction();
    // Glides the camera to the building, then plays the build effect there.
    void moveCamera(typeConstruction type);
    void eventOpenClosePanelUpgrade(bool isOpen);
    void setupUI(bool isOpen);
    void eventBackGamePlay();
    // "coin", "build", "buildFinish", "click", "getCoin"; any other name replays the clip set last.
    // Plays on the first silent player (audioSource, then audioSourcesMore);
    // with all of them busy, on the one that started longest ago.
    void runSound(std::string nameSound);
    void updateCoinText();
    void updateItemBuild();
    void updateIconNoti();
    // The cheapest next step (a build or a level) over the buildings, or -1.
    int minUpgrade();
    void updateCoinPlus();

    static void describe(engine::TypeBuilder<buildManager>& t);

    // The model's "Plot" while unbuilt, else its "Level<level>" (the top one past the last).
    static void showModel(engine::GameObject& model, bool built, int level);
    // "BUILD: <price>" while unbuilt, else "LEVEL <n>" (n counted from 1, "MAX" at the top).
    // The line under a building's name: its text id and the number it shows.
    struct StateLine {
        const char* id;
        int n;
    };
    static StateLine stateLine(const dataConstruction& d, bool built, int level);

private:
    engine::Routine setPosCamera(typeConstruction type);
    engine::AudioSource* freePlayer();
    engine::ClipName m_lastClip;
    std::vector<engine::AudioSource*> m_byAge; // busy players, oldest start first
};
