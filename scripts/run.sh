#!/usr/bin/env bash
# Builds the module and runs the scope host on it (under Wine on Linux). Arguments go to the host,
# and path arguments are taken from the caller's folder: `run.sh --wav take.wav --snapshot out`
# (or just `run.sh take.wav`) reads ./take.wav and writes ./out/*.png.
# Without arguments: the four pictures, headless, into snapshots/; then, where a display exists
# (DISPLAY is set), the live window on the demo signal until it is closed.
# With --live: the live window with whatever else is asked, on the caller's DISPLAY.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
host=$repo_root/build/windows/bin/lumivector-host.exe

live=0
for a in "$@"; do [ "$a" = --live ] && live=1; done
if [ $live = 1 ] && [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: --live needs a display, and DISPLAY is not set (without --live the host takes pictures)" >&2
    exit 1
fi

bash "$repo_root/scripts/setup.sh" || exit 1
[ -f "$host" ] || echo "run.sh: building the module and the host (the first time takes a minute)"
build_log=$(mktemp)
# Runs from one checkout at once build one after the other: two builds of one folder would
# write the same files.
mkdir -p "$repo_root/build"
if ! flock "$repo_root/build/.windows-build.lock" bash "$repo_root/scripts/build.sh" windows Lumivector lumivector-host \
    >"$build_log" 2>&1; then
    tail -n 40 "$build_log" >&2
    rm -f "$build_log"
    echo "run.sh: the build failed" >&2
    exit 1
fi
rm -f "$build_log"

# Wine reads names from the command line and the file system in the locale's encoding; names
# are UTF-8 on any current system, also where no locale is set (the C locale would garble them).
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac

run_host() ( # LIVE(0|1) host arguments...
    export LUMI_WINE_LIVE=$1
    shift
    source "$repo_root/scripts/wine-env.sh"
    wine_start
    # Wine answers 0 for a program that was ended from outside (Ctrl+C, a killed server): the
    # host notes its own exit code in this file, so that only a finished run counts as one.
    status_file=$(mktemp)
    export LUMI_HOST_STATUS="Z:$status_file" # Wine's drive Z: is the Unix root
    interrupted=0
    trap 'interrupted=1' INT TERM HUP
    # From the caller's folder: Wine gives the host that folder as its own, so relative names hold.
    # The host writes its lines with a bare LF and at once, so nothing stands between it and the
    # caller: each line arrives as it is printed, and Ctrl+C reaches the host, which ends with
    # its summary line and exit code 130.
    wine "$host" "$@"
    status=$?
    noted=$(cat "$status_file" 2>/dev/null)
    rm -f "$status_file"
    wine_stop
    if [ "$status" = 0 ] && [ "$noted" != 0 ]; then
        echo "run.sh: the host was ended before it finished" >&2
        [ $interrupted = 1 ] && exit 130
        exit 1
    fi
    exit "$status"
)

# Recordings that are not WAV (FLAC, AIFF, MP3, Ogg Vorbis, Opus and whatever else Debian's
# ffmpeg reads) are decoded by ffmpeg into temporary RF64 files of 32-bit float samples, which
# keep every bit of a 24-bit source and the overs of a lossy decode, and go when the run ends.
# The host gets each under its original name (--source-name) for its lines and the report.
decoded_dir=""
trap '[ -n "$decoded_dir" ] && rm -rf "$decoded_dir"' EXIT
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
    if ! why=$(ffmpeg -nostdin -v error -i "$1" -map 0:a:0 -vn -c:a pcm_f32le -rf64 always -f wav -y "$out" 2>&1); then
        echo "run.sh: cannot decode $1: $(printf '%s' "$why" | head -n 1)" >&2
        return 1
    fi
    decoded_args+=("$out" --source-name "$1")
}
# Options whose value is not a recording.
takes_value=" --signal --rate --set --snapshot --at --name --size --seconds --module --block-length --sample-format --report --phase-threshold --phase-min-seconds --gate --fail-if --source-name "
report_run=0
for a in "$@"; do [ "$a" = --report ] && report_run=1; done
if [ $# -gt 0 ]; then
    args=("$@")
    i=0
    while [ $i -lt ${#args[@]} ]; do
        a=${args[$i]}
        if [[ "$takes_value" == *" $a "* ]] && [ $((i + 1)) -lt ${#args[@]} ]; then
            decoded_args+=("$a" "${args[$((i + 1))]}")
            i=$((i + 2))
            continue
        fi
        if [ "$a" = --wav ] && [ $((i + 1)) -lt ${#args[@]} ]; then
            i=$((i + 1))
            a=${args[$i]}
            decoded_args+=(--wav)
            add_recording "$a" || exit 1
        elif [ "${a:0:1}" != - ] && [ -d "$a" ] && [ $report_run = 1 ]; then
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
