# shellcheck shell=bash
# The opening the shell tests share, sourced first after `set -uo pipefail`:
#   source "$(dirname "$0")/support/start.sh"
# repo_root; a scratch folder $work, removed at exit after the test's own before_cleanup (when it
# defines one) and after the Xvfb that start_xvfb started; fail().
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    declare -F before_cleanup >/dev/null && before_cleanup
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Ends the Wine server of a prefix the test made, by its process id, so that no other run's
# server is touched; its programs end with it.
end_prefix_server() { # PREFIX
    local pid
    pid=$( (source "$repo_root/scripts/wine-env.sh" && wine_server_pid "$1") 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
}

# An X display of its own with a screen of $1 (WxHxD), its name in $display (":N"): 1 where Xvfb is
# not installed, 2 where it does not start (its words in $work/xvfb.log).
start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    [ -s "$work/display" ] || return 2
    display=":$(head -n 1 "$work/display")"
}

# The same for a test, which skips (exit 77) where Xvfb cannot run.
start_xvfb_or_skip() {
    start_xvfb "$1"
    case $? in
    1) echo "SKIP: Xvfb is not installed"; exit 77 ;;
    2) echo "SKIP: Xvfb does not start: $(head -c 300 "$work/xvfb.log")"; exit 77 ;;
    esac
}
