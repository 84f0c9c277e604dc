#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, when missing.
# Quiet and quick when everything is already there.
#   scripts/deps.sh          what the game, its tests and benchmarks need
#   scripts/deps.sh --fuzz   also clang and its runtime, for scripts/fuzz (optional)
#   scripts/deps.sh --minbase   also debootstrap, for scripts/minbase-window (optional)
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  # The interface fonts beside DejaVu (Japanese, Korean, Simplified Chinese),
  # cut to the string tables' characters at build time by fontTools.
  fonts-vlgothic fonts-nanum fonts-wqy-microhei python3-fonttools
  # The package: its dependencies (dpkg-shlibdeps), hardening flags
  # (dpkg-buildflags), manual page and icons, and the checks scripts/test
  # runs on it.
  dpkg-dev help2man librsvg2-bin lintian appstream desktop-file-utils
  # Static checks (scripts/tidy).
  clang-tidy
  # Benchmarks only: bench_physics compares the contact step with this peer
  # library; the game never links it.
  libbullet-dev
  # The browser build (scripts/web) and its tests: the compiler, the tools
  # that unpack Debian's source packages and generate SQLite's one-file form,
  # and the browser the page is tested in.
  emscripten dpkg-dev tcl chromium
)
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  --minbase) packages+=(debootstrap) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "deps: missing packages (${missing[*]}) and no root rights to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
