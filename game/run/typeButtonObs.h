#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

// Which machine a trigger button sets off.
enum class typeButtonObs {
    Flap = 0,       // the swatter
    Spikes = 1,     // every button-driven spike wall
    Door = 2,       // the spike doors
    MobileDoor = 3, // the sliding doors
    GunSpikes = 4,  // every spike of the spike gun
};

constexpr engine::EnumName<typeButtonObs> kTypeButtonObsNames[] = {
    {typeButtonObs::Flap, "Flap"},
    {typeButtonObs::Spikes, "Spikes"},
    {typeButtonObs::Door, "Door"},
    {typeButtonObs::MobileDoor, "MobileDoor"},
    {typeButtonObs::GunSpikes, "GunSpikes"},
};
constexpr int kTypeButtonObsCount = static_cast<int>(std::size(kTypeButtonObsNames));
static_assert(engine::enumIsDense(kTypeButtonObsNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* typeButtonObsName(typeButtonObs type) { return engine::enumName(kTypeButtonObsNames, type); }
