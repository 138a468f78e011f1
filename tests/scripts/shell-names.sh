#!/usr/bin/env bash
# Names as the Linux shell takes them, through run.sh: device names of Windows, wildcards, a
# trailing dot or backslash, for the WAV file and for the folders the host makes.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
write_wav() { # one second of 16-bit stereo noise
    local bytes=176400
    { printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16
      printf '\x01\x00\x02\x00'; le32 44100; le32 176400; printf '\x04\x00\x10\x00'
      printf 'data'; le32 $bytes; head -c $bytes /dev/urandom; } >"$1"
}
export WINEPREFIX_OVERRIDE="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
# file | what it goes with | the folder made
cases=(
    "con.wav|--report|aux"
    "what?.wav|--report|nul"
    "take.|--report|trail\\"
    "aux|--snapshot|end."
    "nul.wav|--snapshot|star*"
)
for i in "${!cases[@]}"; do
    IFS='|' read -r file option folder <<<"${cases[$i]}"
    mkdir -p "$work/case$i" && cd "$work/case$i" || fail "no folder case$i"
    write_wav "$file"
    bash "$repo_root/scripts/run.sh" --wav "$file" "$option" "$folder" >out.txt 2>&1 ||
        fail "$file $option $folder: $(cat out.txt)"
    [ -d "$folder" ] || fail "no folder '$folder': $(ls)"
    if [ "$option" = --report ]; then
        [ -s "$folder/phase-report.json" ] || fail "no '$folder/phase-report.json': $(cat out.txt)"
        grep -qF "$(printf '"file": "%s"' "$file")" "$folder/phase-report.json" || fail "the JSON names another file"
    else
        [ -s "$folder/polar-linear.png" ] || fail "no '$folder/polar-linear.png': $(cat out.txt)"
    fi
    grep -qF "wrote $work/case$i/$folder/" out.txt || fail "'$folder' is not printed as it is: $(cat out.txt)"
done
echo "PASS"
