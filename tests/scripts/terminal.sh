#!/usr/bin/env bash
# The host's lines copy as they were printed, in a terminal as through a pipe: in a terminal
# narrower than the lines (40 columns, made by `script`), each line is whole, without cursor
# codes, and the same as the pipe's. A report's progress line, redrawn in place, is for a terminal
# only: a pipe gets whole lines without a CR.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
command -v script >/dev/null || fail "script (util-linux) is missing"

export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
run="$repo_root/scripts/run.sh"
args=(--signal wide --snapshot pictures --name a-long-name-for-the-pictures)

bash "$run" "${args[@]}" >pipe.txt 2>&1 || fail "through a pipe: $(cat pipe.txt)"
SHELL=/bin/bash script -q -e -c "stty cols 40 rows 20; bash '$run' ${args[*]}" terminal.raw </dev/null >/dev/null 2>&1 ||
    fail "in a terminal: $(cat terminal.raw)"
# What the terminal shows, as a copy of it gives it: its CR LF line ends are the terminal's own.
sed -e '1{/^Script started/d}' -e '${/^Script done/d}' terminal.raw | tr -d '\r' >terminal.txt
if grep -q $'\e' terminal.txt; then fail "cursor codes in the terminal: $(grep $'\e' terminal.txt | head -3 | cat -v)"; fi
grep -qE '^fed [0-9]+ blocks of 512 .* peak memory [0-9.]+ MB$' terminal.txt ||
    fail "the summary line is not whole in the terminal: $(cat -v terminal.txt)"
# The figures differ from run to run; the lines do not.
# The prefix's one-time set-up note belongs to whichever run comes first.
shape() { sed -e '/^wine: setting up the prefix/d' -e 's/[0-9][0-9.]*/N/g' -e '/^$/d' "$1"; }
diff <(shape pipe.txt) <(shape terminal.txt) >diff.txt || fail "the terminal's lines are not the pipe's: $(cat diff.txt)"

source "$repo_root/tests/scripts/support/wav.sh"
write_wav long.wav 3600 sparse # seconds of reading: the progress line has its turn
bash "$run" --report set long.wav --no-charts >report-pipe.txt 2>&1 || fail "a report through a pipe: $(cat -v report-pipe.txt)"
if grep -q $'\r' report-pipe.txt; then fail "a report's lines through a pipe hold a CR: $(cat -v report-pipe.txt | head -5)"; fi
grep -q '^read     1:00:00.0 of audio' report-pipe.txt || fail "the report's read line is not whole: $(cat -v report-pipe.txt)"
SHELL=/bin/bash script -q -e -c "stty cols 40 rows 20; bash '$run' --report set2 long.wav --no-charts" report.raw </dev/null >/dev/null 2>&1 ||
    fail "a report in a terminal: $(cat -v report.raw)"
if grep -q $'\e' report.raw; then fail "cursor codes in a report in the terminal: $(cat -v report.raw | head -3)"; fi
echo "PASS: $(wc -l <terminal.txt) lines, whole and alike in a 40-column terminal and a pipe; a report's lines whole through a pipe"
