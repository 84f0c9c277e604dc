/*
 * Defines the screen types, their names for content and reports, and a count derived from the name
 * table.
 */
#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

// The switchable screens of the run scene.
enum class panelType {
    // Bound calls pass these values as plain integers and startGame::covered counts through them
    // from 0, so renumbering changes what existing bindings show and a gap would break the loop.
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

constexpr engine::EnumName<panelType> kPanelTypeNames[] = {
    {panelType::PanelMain, "PanelMain"},
    {panelType::PanelPlayGame, "PanelPlayGame"},
    {panelType::PanelWin, "PanelWin"},
    {panelType::PanelLose, "PanelLose"},
    {panelType::PanelDaily, "PanelDaily"},
    {panelType::PanelSpin, "PanelSpin"},
    {panelType::PanelGiftKey, "PanelGiftKey"},
    {panelType::PanelGiftBox, "PanelGiftBox"},
    {panelType::PanelLoading, "PanelLoading"},
};
// Nine rows give 9. A new type needs a row here too, or loops that stop at this count would miss
// it.
constexpr int kPanelTypeCount = static_cast<int>(std::size(kPanelTypeNames));
static_assert(engine::enumIsDense(kPanelTypeNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* panelTypeName(panelType type) { return engine::enumName(kPanelTypeNames, type); }
