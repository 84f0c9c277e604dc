#pragma once

// The switchable screens of the run scene.
enum class panelType {
    PanelMain = 0,
    PanelPlayGame = 1,
    PanelWin = 2,
    PanelLose = 3,
    PanelDaily = 4,
    PanelSpin = 5,
    PanelGiftKey = 6,
    PanelGiftBox = 7,
    PanelLoading = 8,
};

constexpr int kPanelTypeCount = 9;

// The value's name as content and reports write it; "" outside the enumeration.
const char* panelTypeName(panelType type);
