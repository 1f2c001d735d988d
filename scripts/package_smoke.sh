#!/usr/bin/env bash
# Builds the Debian package from the normal build, installs it into the system
# and starts the INSTALLED player against the installed vexo-service on free
# loopback ports: first on X11 (Xvfb) from an empty user folder, then again on
# X11 and on a headless Wayland compositor (weston) with the log switched on.
# Every start must show the window and load the channel list, keep what it
# writes under $XDG_DATA_HOME/Tamsel Vexo Player, write nothing into the
# install prefix, and end cleanly on SIGTERM.
# It installs into /usr: meant for CI's throwaway machine or a developer's own.
# VEXO_SMOKE_KEEP=1 keeps the run folders (outputs, logs) for a look.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
DEADLINE_S="${VEXO_SMOKE_DEADLINE:-120}"
PLAYER=/usr/bin/vexo-player
SERVICE=/usr/bin/vexo-service

say() { printf 'package_smoke: %s\n' "$*"; }
fail() {
    printf 'package_smoke: FAIL: %s\n' "$*" >&2
    exit 1
}

# Polls until the command after the first three arguments succeeds, while
# process $2 lives, for at most DEADLINE_S seconds; shows log $3 on failure.
wait_for() {
    local what="$1" pid="$2" log="$3"
    shift 3
    local end=$((SECONDS + DEADLINE_S))
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            tail -n 30 "$log" >&2 || true
            fail "$what: the process ended first"
        fi
        if [ "$SECONDS" -ge "$end" ]; then
            tail -n 30 "$log" >&2 || true
            fail "$what: not within ${DEADLINE_S}s"
        fi
        sleep 0.2
    done
}

list_requests() { grep -c '/api/stream/list.xml' "$WORK/requests.log" 2>/dev/null || true; }
more_list_requests() { [ "$(list_requests)" -gt "$1" ]; }
window_mapped() { xwininfo -root -tree 2>/dev/null | grep -q '"Tamsel Vexo Player'; }
list_logged() { grep -qE 'Inf - Vexo Channels found: [1-9]' "$1" 2>/dev/null; }

# One start of the installed player in the run folder $WORK/$1 on platform $2
# (xcb or wayland); with $3 = fresh the user folder must not exist before.
# The display (DISPLAY or WAYLAND_DISPLAY) is already in the environment.
phase() {
    local name="$1" platform="$2" mode="$3"
    local run="$WORK/$name"
    local apphome="$run/data/Tamsel Vexo Player"
    mkdir -p "$run/home" "$run/config"
    if [ "$mode" = fresh ]; then
        [ ! -e "$run/data" ] || fail "$name: the data folder exists before the first start"
    fi
    # The addresses go on the command line so that nothing but the player
    # itself makes its folder.
    local args=() line
    while IFS= read -r line; do
        args+=(--address "$line")
    done < <(tr -d '\r' <"$WORK/Addresses.ini" | grep -E '^[A-Za-z]+=.')
    local before
    before="$(list_requests)"
    env HOME="$run/home" XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config" \
        QT_QPA_PLATFORM="$platform" "$PLAYER" "${args[@]}" >"$run/player.out" 2>&1 &
    local pid=$!
    PLAYER_PID=$pid
    local started=$SECONDS
    if [ "$mode" = fresh ]; then
        # The log is off on a first start: the window and the service's
        # request log tell instead.
        wait_for "$name: window" "$pid" "$run/player.out" window_mapped
        wait_for "$name: list request" "$pid" "$run/player.out" more_list_requests "$before"
    else
        wait_for "$name: list in the log" "$pid" "$run/player.out" list_logged \
            "$apphome/VexoPlayer.log"
        grep -q 'Inf - Display Mode Set.' "$apphome/VexoPlayer.log" ||
            fail "$name: the log misses the window's start"
        if [ "$platform" = xcb ]; then
            window_mapped || fail "$name: no window"
        fi
    fi
    say "$name: up and listing after $((SECONDS - started))s"
    local rc=0
    kill -TERM "$pid"
    wait "$pid" || rc=$?
    PLAYER_PID=""
    if [ "$rc" -ne 0 ]; then
        cat "$run/player.out" >&2
        fail "$name: the player ended with $rc after SIGTERM"
    fi
    # Settings are written as the window closes.
    [ -s "$apphome/VexoPlayer.xml" ] || fail "$name: no settings in $apphome"
    say "$name: stopped cleanly; its folder holds: $(find "$apphome" -mindepth 1 -printf '%P ')"
}

# A player left by a failed phase is stopped on the way out.
PLAYER_PID=""
stop_left_player() {
    if [ -n "$PLAYER_PID" ]; then
        kill -KILL "$PLAYER_PID" 2>/dev/null || true
        wait "$PLAYER_PID" 2>/dev/null || true
    fi
}

# Inside xvfb-run: the X11 phases need its DISPLAY.
if [ "${1:-}" = "--x11-phases" ]; then
    trap stop_left_player EXIT
    phase x11-first xcb fresh
    # Same folder again, now with the log on.
    apphome="$WORK/x11-first/data/Tamsel Vexo Player"
    sed -i -e 's|<LogFile>[^<]*</LogFile>||' \
        -e 's|<Settings>|<Settings><LogFile>TRUE</LogFile>|' "$apphome/VexoPlayer.xml"
    grep -q '<LogFile>TRUE</LogFile>' "$apphome/VexoPlayer.xml" ||
        fail "cannot switch the log on in $apphome/VexoPlayer.xml"
    mv "$WORK/x11-first" "$WORK/x11-log"
    phase x11-log xcb seeded
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
for tool in cpack xvfb-run xwininfo weston dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# --- the package ----------------------------------------------------------
T0=$SECONDS
cmake --build "$BUILD" --target vexo-player vexo-service vexo_data >/dev/null
rm -rf "$BUILD/package"
(cd "$BUILD" && cpack -G DEB -B "$BUILD/package" >/dev/null)
DEB="$(ls "$BUILD"/package/tamsel-vexo-player_*.deb)"
say "built $(basename "$DEB") in $((SECONDS - T0))s"
for field in Package Version Section Maintainer Depends; do
    printf '    %s: %s\n' "$field" "$(dpkg-deb --field "$DEB" "$field")"
done
dpkg-deb --field "$DEB" Depends | grep -q 'libqt6webenginewidgets6' ||
    fail "Depends misses the web engine"
dpkg-deb --field "$DEB" Depends | grep -q 'libqt6svg6' ||
    fail "Depends misses the SVG image plugin the skins draw their marks with"
# --reinstall: a rebuilt package of the same version must still replace the files.
# Waits for another package install (a parallel run) instead of failing.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --reinstall --no-install-recommends \
    -o DPkg::Lock::Timeout=300 \
    "$DEB" >/dev/null
for exe in "$PLAYER" "$SERVICE"; do
    [ -x "$exe" ] || fail "$exe is not installed"
done
[ -f /usr/share/tamsel-vexo-player/Languages/English.lng ] || fail "no installed languages"
[ -f /usr/share/applications/com.tamsel.VexoPlayer.desktop ] || fail "no desktop entry"
[ -f /usr/share/metainfo/com.tamsel.VexoPlayer.metainfo.xml ] || fail "no metainfo"
say "installed $(dpkg-query -W -f='${Package} ${Version}' tamsel-vexo-player)"

WORK="$(mktemp -d /tmp/vexo-smoke.XXXXXX)"
export WORK DEADLINE_S
chmod 0755 "$WORK"
SERVICE_PID=""
WESTON_PID=""
cleanup() {
    local pid
    stop_left_player
    for pid in $WESTON_PID $SERVICE_PID; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "${VEXO_SMOKE_KEEP:-0}" = 1 ]; then
        say "kept $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT
touch "$WORK/stamp"
# A private runtime folder: the player's single-instance lock and the
# compositor's socket live there, away from any other player on the machine.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"

"$SERVICE" --port 0 --write-addresses "$WORK/Addresses.ini" --log "$WORK/requests.log" \
    >"$WORK/service.out" 2>&1 &
SERVICE_PID=$!
wait_for "vexo-service addresses" "$SERVICE_PID" "$WORK/service.out" test -s "$WORK/Addresses.ini"

# --- X11 ------------------------------------------------------------------
T1=$SECONDS
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --x11-phases
say "X11 phases took $((SECONDS - T1))s"

# --- Wayland --------------------------------------------------------------
T2=$SECONDS
SOCKET="vexo-smoke-$$"
weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 \
    >"$WORK/weston.out" 2>&1 &
WESTON_PID=$!
wait_for "weston socket" "$WESTON_PID" "$WORK/weston.out" test -S "$XDG_RUNTIME_DIR/$SOCKET"
mkdir -p "$WORK/wayland/data/Tamsel Vexo Player"
cp "$WORK/x11-log/data/Tamsel Vexo Player/VexoPlayer.xml" "$WORK/wayland/data/Tamsel Vexo Player/"
WAYLAND_DISPLAY="$SOCKET" phase wayland wayland seeded
say "Wayland phase took $((SECONDS - T2))s"

# --- nothing in the prefix ------------------------------------------------
# Files changed under the prefix since the runs began that no package owns.
strays=()
while IFS= read -r f; do
    dpkg -S "$f" >/dev/null 2>&1 || strays+=("$f")
done < <(find /usr/bin /usr/share/tamsel-vexo-player -newer "$WORK/stamp" \( -type f -o -type d \) \
    2>/dev/null)
[ ${#strays[@]} -eq 0 ] || fail "written into the install prefix: ${strays[*]}"
for f in VexoPlayer.xml VexoPlayer.log Favorites.vexo search.xml Addresses.ini; do
    for d in /usr/bin /usr/share/tamsel-vexo-player; do
        [ ! -e "$d/$f" ] || fail "$d/$f exists"
    done
done
say "nothing written under /usr; all passed in $((SECONDS - T0))s"
