#!/usr/bin/env bash
# Builds the Debian package from the normal build and checks it without
# installing anything:
#  - lintian (Debian's checker) reports no error and no warning;
#  - its dependencies resolve here (apt-get --simulate) and are installed, so
#    the unpacked programs run on this system's libraries;
#  - unpacked (dpkg-deb -x) into a temporary root, the player started from
#    there against vexo-service from there, on free loopback ports: first on
#    X11 (Xvfb) from an empty user folder, then again on X11 and on a headless
#    Wayland compositor (weston) with the log switched on. Every start must
#    show the window and load the channel list, read its data from the
#    unpacked tree (found relative to the executable, as an installed copy
#    does), keep what it writes under $XDG_DATA_HOME/Tamsel Vexo Player, write
#    nothing into the unpacked tree, and end cleanly on SIGTERM.
# Everything runs with HOME and the XDG folders in the run folder; at the end
# nothing may have changed under /usr, /etc or the user's real home.
# VEXO_SMOKE_KEEP=1 keeps the run folder (package tree, outputs, logs).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
DEADLINE_S="${VEXO_SMOKE_DEADLINE:-120}"
# Which data folder the player reads shows in its log only when a read fails
# (a missing language file loads as an empty one): this language is, in the
# unpacked tree alone, a folder where its file should be, so "LoadLanguage
# failed" proves the player looked there and not in a copy installed on the
# system.
PROBE_LANGUAGE=SmokeProbe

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

# One start of the unpacked player in the run folder $WORK/$1 on platform $2
# (xcb or wayland). $3: fresh, the user folder must not exist before; seeded,
# its settings switch the log on; probe, they also name the probe language.
# The display (DISPLAY or WAYLAND_DISPLAY) is already in the environment.
phase() {
    local name="$1" platform="$2" mode="$3"
    local run="$WORK/$name"
    local apphome="$run/data/Tamsel Vexo Player"
    mkdir -p "$run/home" "$run/config" "$run/cache" "$run/state"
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
        XDG_CACHE_HOME="$run/cache" XDG_STATE_HOME="$run/state" \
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
        grep -q 'Inf - Loading language ...' "$apphome/VexoPlayer.log" ||
            fail "$name: the log misses the language loading"
        if [ "$mode" = probe ]; then
            grep -q 'Err - LoadLanguage failed.' "$apphome/VexoPlayer.log" ||
                fail "$name: the languages were not read from $DATA"
        elif grep -q 'Err - LoadLanguage failed.' "$apphome/VexoPlayer.log"; then
            fail "$name: a language file could not be read"
        fi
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
    sed -i -e 's|<LogFile>[^<]*</LogFile>||' -e 's|<Language>[^<]*</Language>||' \
        -e "s|<Settings>|<Settings><LogFile>TRUE</LogFile><Language>$PROBE_LANGUAGE</Language>|" \
        "$apphome/VexoPlayer.xml"
    grep -q '<LogFile>TRUE</LogFile>' "$apphome/VexoPlayer.xml" ||
        fail "cannot switch the log on in $apphome/VexoPlayer.xml"
    mv "$WORK/x11-first" "$WORK/x11-log"
    phase x11-log xcb probe
    exit 0
fi

for tool in cpack lintian apt-get dpkg-deb dpkg-query xvfb-run xwininfo weston dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/vexo-smoke.XXXXXX")"
export WORK DEADLINE_S PROBE_LANGUAGE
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
# Everything after this point, the tools included, finds its home and XDG
# folders in the run folder; the real home is only looked at, at the end.
REAL_HOME="${HOME:-}"
touch "$WORK/stamp"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" \
    XDG_CACHE_HOME="$WORK/cache" XDG_STATE_HOME="$WORK/state"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"

# --- the package ----------------------------------------------------------
T0=$SECONDS
cmake --build "$BUILD" --target vexo-player vexo-service vexo_data vexo_packaging_files >/dev/null
rm -rf "$BUILD/package"
(cd "$BUILD" && cpack -G DEB -B "$BUILD/package" >/dev/null)
DEB="$(ls "$BUILD"/package/tamsel-vexo-player_*.deb)"
say "built $(basename "$DEB") in $((SECONDS - T0))s"
for field in Package Version Section Maintainer Depends Recommends; do
    printf '    %s: %s\n' "$field" "$(dpkg-deb --field "$DEB" "$field")"
done
dpkg-deb --field "$DEB" Depends | grep -q 'libqt6webenginewidgets6' ||
    fail "Depends misses the web engine"
dpkg-deb --field "$DEB" Depends | grep -q 'libqt6svg6' ||
    fail "Depends misses the SVG image plugin the skins draw their marks with"

# --- Debian's checker -----------------------------------------------------
# Any error or warning fails; informational notes are shown, not counted.
lintian_rc=0
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.out" 2>&1 || lintian_rc=$?
grep -v 'running with root privileges' "$WORK/lintian.out" | sed 's/^/    /' || true
[ "$lintian_rc" -eq 0 ] || fail "lintian found errors or warnings (exit $lintian_rc)"
say "lintian: no error, no warning"

# --- dependencies, without installing -------------------------------------
# apt decides against this system's package lists whether the package could
# be installed; --reinstall makes it weigh the dependencies even where the
# same version is installed already. Its caches stay as they are.
apt-get install --simulate --reinstall --no-install-recommends \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    "$(realpath "$DEB")" >"$WORK/apt.out" 2>&1 ||
    { cat "$WORK/apt.out" >&2; fail "the dependencies do not resolve"; }
# The unpacked programs run on this system's libraries: every dependency must
# be installed already, in a version it accepts.
installed_version() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' "$1" 2>/dev/null |
        awk '$1 == "ii" { print $2; exit }'
}
satisfied() {
    local name="$1" op="$2" wanted="$3" have
    have="$(installed_version "$name")"
    [ -n "$have" ] || return 1
    [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$wanted"
}
missing_deps=()
IFS=',' read -r -a groups <<<"$(dpkg-deb --field "$DEB" Depends)"
for group in "${groups[@]}"; do
    ok=0
    IFS='|' read -r -a alternatives <<<"$group"
    for alt in "${alternatives[@]}"; do
        # "name (op version)" or "name"
        read -r name rest <<<"$alt"
        op="" wanted=""
        if [[ "$rest" =~ \(([<>=]+)\ *([^\)]+)\) ]]; then
            op="${BASH_REMATCH[1]}" wanted="${BASH_REMATCH[2]}"
        fi
        if satisfied "${name%%:*}" "$op" "$wanted"; then
            ok=1
            break
        fi
    done
    [ "$ok" = 1 ] || missing_deps+=("$(echo "$group" | xargs)")
done
[ ${#missing_deps[@]} -eq 0 ] ||
    fail "not installed here (scripts/setup.sh installs them): ${missing_deps[*]}"
say "dependencies resolve and are installed (${#groups[@]} of them)"

# --- unpacked -------------------------------------------------------------
ROOTFS="$WORK/root"
export ROOTFS
dpkg-deb -x "$DEB" "$ROOTFS"
PLAYER="$ROOTFS/usr/bin/vexo-player"
SERVICE="$ROOTFS/usr/bin/vexo-service"
export PLAYER SERVICE
for exe in "$PLAYER" "$SERVICE"; do
    [ -x "$exe" ] || fail "$exe is not in the package"
done
DATA="$ROOTFS/usr/share/tamsel-vexo-player"
[ -f "$DATA/Languages/English.lng" ] || fail "no languages in the package"
[ -f "$ROOTFS/usr/share/applications/com.tamsel.VexoPlayer.desktop" ] || fail "no desktop entry"
[ -f "$ROOTFS/usr/share/metainfo/com.tamsel.VexoPlayer.metainfo.xml" ] || fail "no metainfo"
for page in vexo-player vexo-service; do
    [ -f "$ROOTFS/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done
mkdir "$DATA/Languages/$PROBE_LANGUAGE.lng"
export DATA
say "unpacked into $ROOTFS"
touch "$WORK/unpacked"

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
sed "s|<Language>$PROBE_LANGUAGE</Language>|<Language>German</Language>|" \
    "$WORK/x11-log/data/Tamsel Vexo Player/VexoPlayer.xml" \
    >"$WORK/wayland/data/Tamsel Vexo Player/VexoPlayer.xml"
WAYLAND_DISPLAY="$SOCKET" phase wayland wayland seeded
say "Wayland phase took $((SECONDS - T2))s"

# --- nothing written where it must not be --------------------------------
strays="$(find "$ROOTFS" -newer "$WORK/unpacked" 2>/dev/null)"
[ -z "$strays" ] || fail "written into the unpacked tree: $strays"
# Everything changed since the start under /usr, /etc and the real home,
# except the work tree and the build (which may lie in the home) and the
# temporary folders.
outside=()
while IFS= read -r f; do
    case "$f" in
    "$ROOT" | "$ROOT"/* | "$BUILD" | "$BUILD"/* | "$WORK" | "$WORK"/*) ;;
    "${TMPDIR:-/tmp}" | "${TMPDIR:-/tmp}"/* | /tmp | /tmp/*) ;;
    *) outside+=("$f") ;;
    esac
done < <(find /usr /etc ${REAL_HOME:+"$REAL_HOME"} -xdev -newer "$WORK/stamp" 2>/dev/null)
[ ${#outside[@]} -eq 0 ] || fail "written outside the run folder: ${outside[*]}"
say "nothing written under /usr, /etc or ${REAL_HOME:-the home}; all passed in $((SECONDS - T0))s"
