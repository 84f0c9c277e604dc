#pragma once

// Kind of castle opponent of a level.
enum class typeBoss { Enemy = 0, Bazoka = 1, Gatling = 2, Boom = 3, Witch = 4, Archer = 5 };
