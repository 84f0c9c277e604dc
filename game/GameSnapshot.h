#pragma once
#include <string>
#include <vector>

// What the headless report says about the game now.
// Names of the panel types whose screens are shown, in panelType order;
// empty without a panel switcher.
std::vector<std::string> shownPanelNames();
// Members of the crowd holder of the level now built; -1 without a level.
int crowdSize();
