#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all of them
# are there.
#   scripts/setup.sh run    what building and running the player needs (scripts/run.sh)
#   scripts/setup.sh test   that, and what the tests, benchmarks, sanitizers and the
#                           package check need on top (scripts/test.sh; the default)
set -euo pipefail

RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland
    qt6-webengine-dev qt6-webchannel-dev libqt6svg6
    libgl-dev zlib1g-dev libsimdjson-dev libpugixml-dev
    fonts-dejavu-core
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth dbus-daemon
    dpkg-dev appstream desktop-file-utils weston x11-utils
    help2man lintian
    clang libclang-rt-14-dev llvm-14
)

case "${1:-test}" in
    run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
    test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    *)
        echo "usage: scripts/setup.sh [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
