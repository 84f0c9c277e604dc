#pragma once
#include <string>
#include <vector>

// What the headless report says about the game now.
// Names of the panel types whose screens are shown, in panelType order;
// empty without a panel switcher.
std::vector<std::string> shownPanelNames();
// Members of the crowd holder of the level now built; -1 without a level.
int crowdSize();
// Track pieces and pickups of the level now built that are hidden (smashed,
// used, taken or not offered), as paths from the level ("Obstacles/Saw1",
// "Pickups/Key/KeyBody"), in child order; empty without a level.
std::vector<std::string> hiddenTrackPieces();
// The bonus level's coin count (GameBonusManager.allCointGet).
int bonusCoins();
