#!/usr/bin/env bash
# Usage: scripts/run.sh [--wine-prefix DIR] [HOST OPTIONS...]   (--help: these lines and the host's)
# Builds the module and runs the scope host on it (under Wine on Linux). Arguments go to the host,
# and path arguments are taken from the caller's folder: `run.sh --wav take.wav --snapshot out`
# (or just `run.sh take.wav`) reads ./take.wav and writes ./out/*.png.
# Without arguments: the four pictures, headless, into snapshots/; then, where a display exists
# (DISPLAY is set), the live window on the demo signal until it is closed.
# With --live: the live window with whatever else is asked, on the caller's DISPLAY.
# With --report: the native report program (build/native/lumivector-report), no Wine.
#   --wine-prefix DIR  the live window in a Wine prefix of your own (also: WINEPREFIX set); it
#                      gets no writes: the run goes in a copy of its registry. Headless runs
#                      always use the project's own prefixes under build/.
# INT, TERM and HUP stop the host too: the previous output stays as it was, and the exit code is
# 130, 143 or 129.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
lumi_stoppable
host=$lumi_root/build/windows/bin/lumivector-host.exe

user_prefix=
args=()
while [ $# -gt 0 ]; do
    case $1 in
        --wine-prefix)
            [ $# -ge 2 ] && [ -n "$2" ] || lumi_fail "--wine-prefix needs a folder"
            user_prefix=$2
            shift 2 ;;
        --wine-prefix=*) user_prefix=${1#--wine-prefix=}; shift ;;
        *) args+=("$1"); shift ;;
    esac
done
set -- "${args[@]+"${args[@]}"}"
# A WINEPREFIX that is one of the project's own (a test run's, exported by scripts/wine-env.sh)
# names no prefix of the user's.
if [ -z "$user_prefix" ] && [ -n "${WINEPREFIX:-}" ] && [ ! -f "$WINEPREFIX/.lumivector-setup" ]; then
    user_prefix=$WINEPREFIX
fi
[ -z "$user_prefix" ] || user_prefix=$(realpath -m "$user_prefix")

live=0
report=0
for a in "$@"; do
    case $a in
        --live) live=1 ;;
        --report | --merge) report=1 ;;
        --help | -h) lumi_usage; echo ;;
    esac
done
if [ $live = 1 ] && [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: --live needs a display, and DISPLAY is not set (without --live the host takes pictures)" >&2
    exit 1
fi

lumi_setup

# A report goes to the native program where the tree has it; else to the host under Wine.
if [ $report = 1 ] && lumi_has_target native lumivector-report; then
    lumi_build native lumivector-report
    lumi_own_terminal=1 lumi_run_child "$lumi_root/build/native/lumivector-report" "$@"
    exit $?
fi

[ -f "$host" ] || echo "run.sh: building the module and the host (the first time takes a minute)"
lumi_build windows Lumivector lumivector-host

# Wine reads names from the command line and the file system in the locale's encoding; names
# are UTF-8 on any current system, also where no locale is set (the C locale would garble them).
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac

# Started once per kind of prefix this run uses.
wine_kind_started=
start_wine() { # headless|live
    [ "$wine_kind_started" = "$1" ] && return 0
    [ -z "$wine_kind_started" ] || wine_stop
    LUMI_WINE_USER_PREFIX=$([ "$1" = live ] && printf '%s' "$user_prefix") lumi_wine_start "$1"
    wine_kind_started=$1
}

run_host() { # LIVE(0|1) host arguments...
    local kind=headless status noted status_file
    [ "$1" = 1 ] && kind=live
    shift
    start_wine $kind
    # Wine answers 0 for a program that was ended from outside (a killed server): the host notes
    # its own exit code in this file, so that only a finished run counts as one.
    status_file=$(mktemp)
    # From the caller's folder: Wine gives the host that folder as its own, so relative names
    # hold. The host writes its lines with a bare LF and at once, so each arrives as printed.
    LUMI_HOST_STATUS="Z:$status_file" lumi_child_signal=INT lumi_run_child wine "$host" "$@" # Wine's drive Z: is the Unix root
    status=$?
    noted=$(cat "$status_file" 2>/dev/null)
    rm -f "$status_file"
    if [ "$status" = 0 ] && [ "$noted" != 0 ]; then
        echo "run.sh: the host was ended before it finished" >&2
        return 1
    fi
    return "$status"
}

# The host's options that take a value, from its own list (--list-options: one "name<TAB>value"
# or "name<TAB>flag" a line), kept beside the host until it is built anew.
host_value_options() {
    local cache=$host.options key list
    key=$(stat -c '%s %Y' "$host")
    if [ "$(head -n 1 "$cache" 2>/dev/null)" = "$key" ]; then
        tail -n +2 "$cache"
        return
    fi
    start_wine headless
    if ! list=$(wine "$host" --list-options </dev/null 2>/dev/null | lumi_clean) || [ -z "$list" ] ||
        printf '%s\n' "$list" | grep -qvP '^--?[a-z][a-z-]*\t(value|flag)$'; then
        lumi_fail "the host does not list its options (--list-options)"
    fi
    list=$(printf '%s\n' "$list" | awk -F'\t' '$2 == "value" { printf " %s", $1 } END { print " " }')
    printf '%s\n%s\n' "$key" "$list" >"$cache.$$" && mv -f "$cache.$$" "$cache"
    printf '%s\n' "$list"
}

# Recordings that are not WAV (FLAC, AIFF, MP3, Ogg Vorbis, Opus and whatever else Debian's
# ffmpeg reads) are decoded by ffmpeg into temporary RF64 files of 32-bit float samples, which
# keep every bit of a 24-bit source and the overs of a lossy decode, and go when the run ends.
# The host gets each under its original name (--source-name) for its lines and the report.
decoded_dir=""
trap '[ -n "$decoded_dir" ] && rm -rf "$decoded_dir"; [ -z "$wine_kind_started" ] || wine_stop' EXIT
is_wav() { [ "$(head -c 4 "$1" 2>/dev/null)" = RIFF ] || [ "$(head -c 4 "$1" 2>/dev/null)" = RF64 ] ||
    [ "$(head -c 4 "$1" 2>/dev/null)" = BW64 ]; }
is_audio_name() {
    case "${1,,}" in
        *.wav | *.wave | *.rf64 | *.bw64 | *.flac | *.aif | *.aiff | *.aifc | *.mp3 | *.ogg | *.oga | *.opus | \
            *.m4a | *.wv | *.mka) return 0 ;;
    esac
    return 1
}
decoded_args=()
add_recording() { # FILE: itself when WAV, else a decoded copy and its name
    if [ ! -f "$1" ] || is_wav "$1"; then
        decoded_args+=("$1")
        return 0
    fi
    command -v ffmpeg >/dev/null || { echo "run.sh: $1 is not WAV, and reading it needs ffmpeg (scripts/setup.sh installs it)" >&2; return 1; }
    [ -n "$decoded_dir" ] || decoded_dir=$(mktemp -d "${TMPDIR:-/tmp}/lumivector-decoded.XXXXXX")
    local out
    out="$decoded_dir/$(( ${#decoded_args[@]} + 1 )).wav"
    local why
    if ! why=$(lumi_run_child ffmpeg -nostdin -v error -i "$1" -map 0:a:0 -vn -c:a pcm_f32le -rf64 always -f wav -y "$out" 2>&1); then
        echo "run.sh: cannot decode $1: $(printf '%s' "$why" | head -n 1)" >&2
        return 1
    fi
    decoded_args+=("$out" --source-name "$1")
}
if [ $# -gt 0 ]; then
    takes_value=$(host_value_options) || exit 1
    args=("$@")
    i=0
    while [ $i -lt ${#args[@]} ]; do
        a=${args[$i]}
        if [ "$a" != --wav ] && [[ "$takes_value" == *" $a "* ]] && [ $((i + 1)) -lt ${#args[@]} ]; then
            decoded_args+=("$a" "${args[$((i + 1))]}")
            i=$((i + 2))
            continue
        fi
        if [ "$a" = --wav ] && [ $((i + 1)) -lt ${#args[@]} ]; then
            i=$((i + 1))
            a=${args[$i]}
            decoded_args+=(--wav)
            add_recording "$a" || exit 1
        elif [ "${a:0:1}" != - ] && [ -d "$a" ] && [ $report = 1 ]; then
            # A folder of recordings: any that is not WAV makes the folder go file by file.
            listed=()
            others=0
            while IFS= read -r -d '' f; do
                is_audio_name "$f" || continue
                listed+=("$f")
                is_wav "$f" || others=1
            done < <(find "$a" -maxdepth 1 -type f -print0 | sort -z)
            if [ $others = 0 ]; then
                decoded_args+=("$a")
            else
                for f in "${listed[@]}"; do add_recording "$f" || exit 1; done
            fi
        elif [ "${a:0:1}" != - ]; then
            add_recording "$a" || exit 1
        else
            decoded_args+=("$a")
        fi
        i=$((i + 1))
    done
    run_host $live "${decoded_args[@]}"
    exit $?
fi
run_host 0 || exit $?
if [ -n "${DISPLAY:-}" ]; then
    echo "live window on the demo signal: close it (or press Ctrl+C) to end"
    run_host 1 --live
fi
