#!/usr/bin/env bash
# A report into a disk that fills, through run.sh: the run fails with the system's reason, no file
# is left cut under a report name, and the set that was there before stays whole. Needs a small
# disk of its own (a tmpfs mount, as root); exit 77 where it cannot make one.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
disk=$work/disk
before_cleanup() { mountpoint -q "$disk" && umount "$disk"; }

mkdir -p "$disk"
if [ "$(id -u)" != 0 ]; then echo "SKIP: mounting a small disk needs root"; exit 77; fi
if ! mount -t tmpfs -o size=1m lumivector-full-disk "$disk" 2>"$work/mount.txt"; then
    echo "SKIP: cannot mount a tmpfs here: $(cat "$work/mount.txt")"
    exit 77
fi

source "$repo_root/tests/scripts/support/wav.sh"
write_wav "$work/short.wav" 2
write_wav "$work/long.wav" 120 # a CSV of about 100 KB, more than the disk has left
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
run="$repo_root/scripts/run.sh"

# The set that is there before.
bash "$run" --wav short.wav --report disk/set >first.txt 2>&1 || fail "the first report: $(cat first.txt)"
(cd disk/set && sha256sum -- * >"$work/before.sums") || fail "no set"
grep -q '"files": \[' disk/set/phase-report.json || fail "the JSON names no files"

# Fill the disk, then leave a little room: the timeline runs out of space (60 KB), the CSV half
# way (20 KB), the first write (none).
for room in 60000 20000 0; do
    rm -f disk/filler
    head -c 2000000 /dev/zero >disk/filler 2>/dev/null
    [ $room = 0 ] || truncate -s -$room disk/filler
    bash "$run" --wav long.wav --report disk/set >full.txt 2>&1
    status=$?
    [ $status != 0 ] || fail "room $room: a report into a full disk exited 0: $(cat full.txt)"
    # run.sh hands a report to lumivector-report where the tree has it, else to the host.
    grep -q "lumivector-\(host\|report\): cannot write .*disk/set/phase-report\.\(csv\|png\|json\)" full.txt ||
        grep -q "lumivector-\(host\|report\): .*disk/set" full.txt || fail "room $room: no reason naming the file: $(cat full.txt)"
    grep -qi "space\|full" full.txt || fail "room $room: the reason is not the full disk: $(cat full.txt)"
    (cd disk/set && sha256sum -c --quiet "$work/before.sums") || fail "room $room: the previous set changed"
    echo "room $room: $(grep "lumivector-\(host\|report\):" full.txt)"
    [ "$(ls disk/set | wc -l)" = "$(wc -l <"$work/before.sums")" ] || fail "room $room: files beside the set: $(ls disk/set)"
    # A new set on the full disk: nothing at all under a report name.
    bash "$run" --wav long.wav --report disk/new >new.txt 2>&1 && fail "room $room: a new set on a full disk exited 0"
    [ -z "$(ls -A disk/new 2>/dev/null)" ] || fail "room $room: a new set left $(ls disk/new)"
done
echo "PASS"
