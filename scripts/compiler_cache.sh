# Sourced by the build scripts. Sets VEXO_LAUNCHER_ARGS to the CMake option
# that puts ccache (when installed) in front of the compiler, with its cache
# in the work tree (.ccache/, or where CCACHE_DIR already points) rather than
# in the home, and reconfigures a build folder made with another launcher.
# The sloppiness lets ccache reuse results of files built with a precompiled
# header.
#   vexo_launcher_args               fills VEXO_LAUNCHER_ARGS
#   vexo_launcher_outdated BUILDDIR  true when BUILDDIR was set up otherwise
vexo_launcher_args() {
    VEXO_LAUNCHER=""
    if command -v ccache >/dev/null; then
        VEXO_LAUNCHER="$(command -v env);CCACHE_DIR=${CCACHE_DIR:-$ROOT/.ccache}"
        VEXO_LAUNCHER+=";CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime"
        VEXO_LAUNCHER+=";$(command -v ccache)"
    fi
    VEXO_LAUNCHER_ARGS=("-DCMAKE_CXX_COMPILER_LAUNCHER=$VEXO_LAUNCHER")
}

vexo_launcher_outdated() {
    local current
    current="$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)"
    [ "$current" != "$VEXO_LAUNCHER" ]
}
