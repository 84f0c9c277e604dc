/*
 * Numbers the castle opponents from 0 and pairs each value with its name, so a new kind needs an
 * entry in both.
 */
#pragma once
#include "engine/core/EnumNames.h"

// Kind of castle opponent of a level.
enum class typeBoss { Enemy = 0, Bazoka = 1, Gatling = 2, Boom = 3, Witch = 4, Archer = 5 };
constexpr engine::EnumName<typeBoss> kTypeBossNames[] = {
    {typeBoss::Enemy, "Enemy"},
    {typeBoss::Bazoka, "Bazoka"},
    {typeBoss::Gatling, "Gatling"},
    {typeBoss::Boom, "Boom"},
    {typeBoss::Witch, "Witch"},
    {typeBoss::Archer, "Archer"},
};
