# Sourced by scripts/play and scripts/test: the one configuration of build/,
# so that running one after the other reuses every object the first built.
# Line tables only (-g1): the same optimised code, half the compile time.
# Warnings are errors here; a plain cmake configure only reports them.
# shellcheck shell=bash
br_build_flags=(
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DBR_SANITIZE=OFF
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  -DBR_WERROR=ON
)
