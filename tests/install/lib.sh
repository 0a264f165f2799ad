# Shared by the install and set-up tests: a scratch folder that goes away,
# the table of what an installation holds, and an install into a scratch
# prefix that leaves the build folder's own install_manifest.txt as it was.

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvanel-test.XXXXXX")
children=()
cleanup() {
    local pid
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Every path an installation holds below its prefix, sorted, with its kind:
# exec (an executable file), file, or link -> target. LIBDIR is the
# configured library folder (lib, or lib/<triplet> under /usr).
expected_install_table() {
    local libdir=$1 size up
    up=$(sed 's|[^/]*|..|g' <<<"$libdir/torvanel")
    {
        echo "bin/torvanel link -> ../$libdir/torvanel/torvanel"
        echo "bin/torvanel-cli exec"
        echo "$libdir/torvanel/torvanel exec"
        echo "$libdir/torvanel/pai.bmp link -> $up/share/torvanel/pai.bmp"
        echo "share/torvanel/pai.bmp file"
        echo "share/applications/io.github.torvanel.torvanel.desktop file"
        echo "share/metainfo/io.github.torvanel.torvanel.metainfo.xml file"
        for size in 32 48 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/torvanel.png file"
        done
        echo "share/man/man1/torvanel-cli.1.gz file"
        echo "share/man/man6/torvanel.6.gz file"
        echo "share/doc/torvanel/copyright file"
        echo "share/doc/torvanel/CHANGELOG.md file"
        echo "share/doc/torvanel/README.md file"
        echo "share/doc/torvanel/README.ja.md file"
    } | LC_ALL=C sort
}

# The same table read from a folder: every file and link below it.
actual_install_table() {
    local root=$1 path
    (cd "$root" && find . \( -type f -o -type l \) -printf '%P\n') | LC_ALL=C sort |
        while read -r path; do
            if [ -L "$root/$path" ]; then
                echo "$path link -> $(readlink "$root/$path")"
            elif [ -x "$root/$path" ]; then
                echo "$path exec"
            else
                echo "$path file"
            fi
        done
}

# install_into BUILD PREFIX [cmake --install options]: the manifest of this
# install ends up in PREFIX.manifest.
install_into() {
    local build=$1 prefix=$2
    shift 2
    local manifest="$build/install_manifest.txt" kept="$scratch/kept-manifest"
    [ -e "$manifest" ] && cp -p "$manifest" "$kept"
    local status=0
    cmake --install "$build" --prefix "$prefix" "$@" >"$scratch/install.log" 2>&1 || status=$?
    mv "$manifest" "$prefix.manifest" 2>/dev/null || true
    [ -e "$kept" ] && mv "$kept" "$manifest"
    [ $status -eq 0 ] || { cat "$scratch/install.log" >&2; fail "cmake --install exited $status"; }
}
