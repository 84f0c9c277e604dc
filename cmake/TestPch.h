// Precompiled for every test program: the common headers plus the test framework.
#pragma once
#include "CommonPch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
