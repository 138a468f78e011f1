#!/usr/bin/env bash
# Usage: scripts/fetch-sources.sh
# Unpacks the third-party sources that the build compiles for both targets, from Debian's source
# packages (apt-get source), into build/third_party/<package>/: libebur128 (loudness per
# ITU-R BS.1770) and kissfft (the FFT of the channel delay). Does nothing when they are there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
repo_root=$lumi_root
dest=$repo_root/build/third_party
packages=(libebur128 kissfft)

have_all() {
    local p
    for p in "${packages[@]}"; do [ -f "$dest/$p/.debian-version" ] || return 1; done
}
have_all && exit 0

mkdir -p "$dest"
# Builds of several configurations may start at once: one of them fetches.
exec 9>"$dest/.fetch.lock"
flock 9
have_all && exit 0

bash "$repo_root/scripts/setup.sh"
for p in "${packages[@]}"; do
    [ -f "$dest/$p/.debian-version" ] && continue
    work=$(mktemp -d "$dest/.fetch-$p.XXXXXX")
    echo "fetch-sources: $p from Debian's source packages"
    if ! (cd "$work" && apt-get source -qq "$p" >log 2>&1); then
        # Lists older than the deb-src entry know no sources yet.
        apt-get update -qq || true
        if ! (cd "$work" && apt-get source -qq "$p" >log 2>&1); then
            cat "$work/log" >&2
            rm -rf "$work"
            echo "fetch-sources: apt-get source $p failed" >&2
            exit 1
        fi
    fi
    dsc=$(ls "$work"/*.dsc)
    version=$(sed -n 's/^Version: //p' "$dsc")
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    echo "$version" >"$unpacked/.debian-version"
    rm -rf "${dest:?}/$p"
    mv "$unpacked" "$dest/$p"
    rm -rf "$work"
done
