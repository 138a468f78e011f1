#!/usr/bin/env bash
# Builds the LV2 bundle and installs it for the current user: ~/.lv2/lumivector.lv2, or
# DIR/lumivector.lv2 for another folder of LV2 bundles. A bundle there before is replaced whole.
#   Usage: scripts/install-lv2.sh [DIR]
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
case ${1:-} in
    -h | --help)
        echo "Usage: scripts/install-lv2.sh [DIR]"
        echo "Builds the LV2 bundle (build/lv2/lumivector.lv2) and installs it into DIR (default ~/.lv2),"
        echo "replacing a bundle of that name there."
        exit 0
        ;;
esac
target=${1:-$HOME/.lv2}
bash "$repo_root/scripts/build.sh" lv2 lumivector_bundle
mkdir -p "$target"
part="$target/.lumivector.lv2.$$"
rm -rf "$part"
cp -R "$repo_root/build/lv2/lumivector.lv2" "$part"
rm -rf "$target/lumivector.lv2.old"
[ -e "$target/lumivector.lv2" ] && mv "$target/lumivector.lv2" "$target/lumivector.lv2.old"
mv "$part" "$target/lumivector.lv2"
rm -rf "$target/lumivector.lv2.old"
echo "installed $target/lumivector.lv2 ($(cd "$target/lumivector.lv2" && ls | tr '\n' ' '))"
