# Sourced by the LV2 host tests: LV2_PATH holding this build's bundle (through a folder of its own,
# so that hosts scan nothing else of the build) and Debian's system bundles.
#   lv2_path_for BUNDLE WORK  sets LV2_PATH to WORK/lv2 (made) with BUNDLE linked in, then /usr/lib/lv2
lv2_path_for() {
    local bundle work=$2
    bundle=$(cd "$1" 2>/dev/null && pwd) || { echo "FAIL: no bundle at $1 (bash scripts/build.sh lv2)"; exit 1; }
    [ -f "$bundle/manifest.ttl" ] || { echo "FAIL: no bundle at $bundle (bash scripts/build.sh lv2)"; exit 1; }
    mkdir -p "$work/lv2"
    ln -sfn "$bundle" "$work/lv2/lumivector.lv2"
    export LV2_PATH="$work/lv2:/usr/lib/lv2"
}
