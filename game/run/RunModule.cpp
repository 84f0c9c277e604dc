/*
 * Registers the run's component types, rows and enumerations under their content names, and adds a
 * content rule against duplicate machines. For each template the rule walks every root with
 * findMachines(), which notes the first machine of each listed kind and reports each later one as
 * a problem. The list of machines seen is shared by all roots of a template, so duplicates under
 * different roots are found as well.
 */
#include "game/run/RunModule.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"
#include "game/run/GameBonusManager.h"
#include "game/run/bulletGunSpikes.h"
#include "game/run/cointBonus.h"
#include "game/run/eventKey.h"
#include "game/run/eventObstacles.h"
#include "game/run/eventObstaclesFlash.h"
#include "game/run/eventObstaclesJump.h"
#include "game/run/flashMap.h"
#include "game/run/giftBox.h"
#include "game/run/obsBallScale.h"
#include "game/run/obsBearTrap.h"
#include "game/run/obsDualRotatingPendulums.h"
#include "game/run/obsDualSwatter.h"
#include "game/run/obsGunSpikes.h"
#include "game/run/obsHammer.h"
#include "game/run/obsMobileDoor.h"
#include "game/run/obsRollBall.h"
#include "game/run/obsSpikeSpin.h"
#include "game/run/obsSpikeWall.h"
#include "game/run/obsSpikesCouple.h"
#include "game/run/obsSpikesDoor.h"
#include "game/run/onTriggerButton.h"
#include "game/run/trackPiece.h"
#include "game/run/typeButtonObs.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/crowdCounter.h"
#include "game/run/cameraController.h"
#include "game/run/eventGate.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventSmoke.h"
#include "game/run/eventPanelGame.h"
#include "game/run/moveCamera.h"
#include "game/run/panel.h"
#include "game/run/panelType.h"
#include "game/run/startGame.h"
#include "game/run/wallMap.h"

namespace {

// The machines a button reaches through one static instance: a second one in
// a level would take the first one's place and leave it dead.
constexpr std::string_view kSingleMachines[] = {"obsSpikesDoor", "obsMobileDoor", "obsDualSwatter", "obsSpikesCouple",
                                                "obsGunSpikes"};

// The type is a view of a literal in kSingleMachines and stays valid; the path is a copy, because
// the walk builds its path strings as temporaries.
struct MachineSeen {
    std::string_view type;
    std::string where; // path of names of the first one
};

// Visits a node before its children and the children in order, so the first machine is the one met
// first from the top of the tree. Problems are only added to the list, and the walk goes on after
// one.
void findMachines(const engine::NodeDesc& n, const std::string& path, const engine::Template& t,
                  std::vector<MachineSeen>& seen, engine::ContentProblems& out) {
    for (const auto& c : n.components) {
        // A component without a type has no name to compare.
        if (!c.type) continue;
        for (std::string_view kind : kSingleMachines) {
            if (c.type->name != kind) continue;
            auto first = std::find_if(seen.begin(), seen.end(), [&](const MachineSeen& m) { return m.type == kind; });
            if (first == seen.end()) {
                // Only the first of a kind is stored, so a third machine is also reported against
                // the first and not against the second.
                seen.push_back({kind, path});
            } else {
                // The node's path is given only when the node comes from the template's own file,
                // because the problem is filed under that file; otherwise it is empty and the
                // names in the message show the place.
                out.push_back({t.file(), n.file && *n.file == t.file() ? n.path : "",
                               "a second " + std::string(kind) + " at '" + path + "' (the first is at '" + first->where +
                                   "'): a level holds one, the second would take its place"});
            }
        }
    }
    // From an empty path, a child Track gets the path 'Track' and its child GunA gets
    // 'Track/GunA', so no path starts with a slash.
    for (const auto& ch : n.children) findMachines(ch, path.empty() ? ch.name : path + "/" + ch.name, t, seen, out);
}

// The list starts empty for each template, so two templates may each hold a machine of the same
// kind.
void checkSingleMachines(const engine::Template& t, engine::ContentProblems& out) {
    std::vector<MachineSeen> seen;
    // A scene's paths begin with the root's name, which tells its roots apart; in other templates
    // the root is left out of the path.
    for (const auto& root : t.roots()) findMachines(root, t.isScene() ? root.name : "", t, seen, out);
}

} // namespace

// The strings are the names content files use, so renaming a C++ type must leave its string
// unchanged or the content has to change with it.
void RunModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("panelType", kPanelTypeNames);
    r.addStruct<panel>("panel");
    r.add<eventLoadLevel>("eventLoadLevel");
    r.add<eventPanelGame>("eventPanelGame");
    r.add<GameManager>("GameManager");
    r.add<crowdCounter>("crowdCounter");
    r.add<Drag>("Drag");
    r.add<eventSmoke>("eventSmoke");
    r.add<wallMap>("wallMap");
    r.add<moveCamera>("moveCamera");
    r.add<cameraController>("cameraController");
    r.add<startGame>("startGame");
    r.add<eventHomVang>("eventHomVang");
    r.add<eventGate>("eventGate");

    // The track: hazards, pads, traps, machines, buttons and pickups.
    r.addEnum("typeButtonObs", kTypeButtonObsNames);
    r.addEnum("trackPieceKind", kTrackPieceKindNames);
    r.add<trackPiece>("trackPiece");
    r.add<eventObstacles>("eventObstacles");
    r.add<obsBearTrap>("obsBearTrap");
    r.add<flashMap>("flashMap");
    r.add<eventObstaclesFlash>("eventObstaclesFlash");
    r.add<eventObstaclesJump>("eventObstaclesJump");
    r.add<obsBallScale>("obsBallScale");
    r.add<obsDualRotatingPendulums>("obsDualRotatingPendulums");
    r.add<obsHammer>("obsHammer");
    r.add<obsSpikeSpin>("obsSpikeSpin");
    r.add<obsSpikeWall>("obsSpikeWall");
    r.add<bulletGunSpikes>("bulletGunSpikes");
    r.add<obsRollBall>("obsRollBall");
    // The machines from here to obsGunSpikes are also listed by name in kSingleMachines; a name
    // changed in one place must change in the other, or the duplicate check passes over that kind.
    r.add<obsSpikesDoor>("obsSpikesDoor");
    r.add<obsMobileDoor>("obsMobileDoor");
    r.add<obsDualSwatter>("obsDualSwatter");
    r.add<obsSpikesCouple>("obsSpikesCouple");
    r.add<obsGunSpikes>("obsGunSpikes");
    r.add<onTriggerButton>("onTriggerButton");
    r.add<eventKey>("eventKey");
    r.add<giftBox>("giftBox");
    r.add<cointBonus>("cointBonus");
    r.add<GameBonusManager>("GameBonusManager");
    // This only hands the check over; it runs when the validator calls it with a template.
    engine::ContentValidator::instance().addTreeRule("run: one machine per single-instance kind", checkSingleMachines);
}
