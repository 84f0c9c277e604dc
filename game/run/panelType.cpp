/*
 * Maps a panel type to its name by numeric value, with a range check so that 9 or -1 gives "".
 */
#include "game/run/panelType.h"

const char* panelTypeName(panelType type) {
    static const char* const names[kPanelTypeCount] = {
        "PanelMain", "PanelPlayGame", "PanelWin",     "PanelLose",    "PanelDaily",
        "PanelSpin", "PanelGiftKey",  "PanelGiftBox", "PanelLoading",
    };
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPanelTypeCount ? names[i] : "";
}
