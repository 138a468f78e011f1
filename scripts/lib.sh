# shellcheck shell=bash
# Sourced by every script: the opening they share (usage, set-up, build, Wine, running a program
# that a signal stops) and the build lock.
#   source "$(dirname "$0")/lib.sh"; lumi_help "$@"
# (Parameter expansions rather than dirname and basename: every script starts with these lines.)
lumi_here=${BASH_SOURCE[0]%/*}
[ "$lumi_here" != "${BASH_SOURCE[0]}" ] || lumi_here=.
lumi_root=$(cd "$lumi_here/.." && pwd)
lumi_script=${BASH_SOURCE[1]:-$0}
lumi_name=${lumi_script##*/}
[ "${lumi_script:0:1}" = / ] || lumi_script=$PWD/$lumi_script

# The script's opening comment is its usage.
lumi_usage() { sed -n '2,$ { /^#/!q; s/^# \{0,1\}//p }' "$lumi_script"; }
lumi_help() { # script arguments: prints the usage and exits when they ask for it
    local a
    for a in "$@"; do
        case $a in --help | -h) lumi_usage; exit 0 ;; esac
    done
}
lumi_fail() { echo "$lumi_name: $*" >&2; exit 1; }

lumi_setup() { bash "$lumi_root/scripts/setup.sh" || lumi_fail "installing what the build needs failed"; }

# One build of a folder at a time, whoever starts it (build.sh takes it).
lumi_build_lock() { # KIND
    mkdir -p "$lumi_root/build"
    exec {lumi_build_lock_fd}>>"$lumi_root/build/.$1-build.lock"
    if ! flock -n "$lumi_build_lock_fd"; then
        echo "$lumi_name: waiting for another build of build/$1" >&2
        flock "$lumi_build_lock_fd"
    fi
}

# A build whose output shows only when it fails.
lumi_build() { # KIND [TARGET...]
    local log status
    log=$(mktemp)
    lumi_run_child bash "$lumi_root/scripts/build.sh" "$@" >"$log" 2>&1 && status=0 || status=$?
    [ $status = 0 ] || tail -n 40 "$log" >&2
    rm -f "$log"
    [ $status = 0 ] || lumi_fail "the build failed"
}

# Whether a configuration has a target (configuring it first where needed).
lumi_has_target() { # KIND TARGET
    bash "$lumi_root/scripts/build.sh" "$1" --configure >/dev/null 2>&1 &&
        ninja -C "$lumi_root/build/$1" -t query "$2" >/dev/null 2>&1
}

# Wine's prefix and server for the kind asked (headless, live, plain; scripts/wine-env.sh).
lumi_wine_start() { # [headless|live|plain]
    local kind=${1:-headless}
    # shellcheck source=scripts/wine-env.sh
    LUMI_WINE_LIVE=$([ "$kind" = live ] && echo 1 || echo 0) LUMI_WINE_PLAIN=$([ "$kind" = plain ] && echo 1 || echo 0) \
        source "$lumi_root/scripts/wine-env.sh"
    wine_start || lumi_fail "Wine could not be started"
}

# Output cleaning: Windows programs end their lines with CR LF.
lumi_clean() { tr -d '\r'; }

# Runs a program so that INT, TERM and HUP to this script stop it: the signal is passed on (INT
# for a Windows program, which takes it as Ctrl+C), the program gets LUMI_STOP_SECONDS (default 10)
# to end, and the script then exits 128 + the signal's number, as a shell reports it.
# A terminal is never the program's own: Wine would open a console on it, which breaks lines at
# the terminal's width and puts cursor codes around characters. Input comes from /dev/null, and
# output for a terminal goes through a pipe.
lumi_child=
lumi_child_signal=
lumi_stopped=
lumi_on_signal() { # NAME NUMBER
    [ -n "$lumi_stopped" ] && return
    lumi_stopped=$2
    [ -n "$lumi_child" ] || exit $((128 + $2))
    kill -"${lumi_child_signal:-$1}" "$lumi_child" 2>/dev/null
    (sleep "${LUMI_STOP_SECONDS:-10}"; kill -KILL "$lumi_child" 2>/dev/null) >/dev/null 2>&1 &
    lumi_killer=$!
}
# From here on a signal stops the script at the next step, whatever runs in the foreground (bash
# itself lets an INT pass while a foreground command that ignores it runs).
lumi_stoppable() {
    trap 'lumi_on_signal INT 2' INT
    trap 'lumi_on_signal TERM 15' TERM
    trap 'lumi_on_signal HUP 1' HUP
}
lumi_exit_if_stopped() { [ -z "$lumi_stopped" ] || exit $((128 + lumi_stopped)); }

# A Linux program may have the terminal as it is: lumi_own_terminal=1.
lumi_run_child() { # command...: its exit code (the script exits instead when it was stopped)
    local status pipes='' readers=()
    lumi_exit_if_stopped
    lumi_stoppable
    if [ "${lumi_own_terminal:-0}" != 1 ] && { [ -t 1 ] || [ -t 2 ]; }; then
        pipes=$(mktemp -d)
        mkfifo "$pipes/out" "$pipes/err"
        (trap '' INT TERM HUP; exec cat <"$pipes/out") & readers+=($!)
        (trap '' INT TERM HUP; exec cat <"$pipes/err" >&2) & readers+=($!)
        # Background commands start with INT ignored; the program gets the default back.
        (trap - INT QUIT; exec "$@") </dev/null >"$pipes/out" 2>"$pipes/err" &
    else
        (trap - INT QUIT; exec "$@") </dev/null &
    fi
    lumi_child=$!
    while :; do
        wait "$lumi_child" && status=0 || status=$?
        kill -0 "$lumi_child" 2>/dev/null || break
    done
    lumi_child=
    [ -z "${lumi_killer:-}" ] || kill "$lumi_killer" 2>/dev/null || true
    if [ -n "$pipes" ]; then
        wait "${readers[@]}" # the last lines
        rm -rf "$pipes"
    fi
    lumi_exit_if_stopped
    return $status
}

# A Windows program under Wine, its output cleaned; input never from a terminal (see above).
lumi_wine() { wine "$@" </dev/null | lumi_clean; }
