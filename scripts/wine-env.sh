# shellcheck shell=bash
# Sourced: a Wine prefix and a running server with Wine's services already started, so that test
# processes neither hang nor pay the start-up cost.
# Usage: source scripts/wine-env.sh; wine_start || exit 1; ...; wine_stop
#
# Which prefix, read when this file is sourced:
#   (default)          build/wineprefix, headless (the "null" graphics driver), the project's fonts
#   LUMI_WINE_LIVE=1   build/wineprefix-live: Wine's own graphics driver, for a window on DISPLAY
#   LUMI_WINE_PLAIN=1  build/wineprefix-plain: headless, without the project's font mappings
#   LUMI_WINE_PREFIX=DIR (or WINEPREFIX_OVERRIDE)  that kind at DIR instead (the tests' own)
#   LUMI_WINE_USER_PREFIX=DIR  with LUMI_WINE_LIVE=1: a prefix of the user's, which gets no
#                      writes: the run goes in a copy of its registry (build/wineprefix-user/),
#                      with its drives, fonts and programs as they are
# The project's prefixes are made by these scripts and carry a stamp (.lumivector-setup) of their
# kind and .reg files (scripts/wine/); a changed .reg file makes the prefix anew, so a key taken
# out of it goes too. A prefix outside build/ that exists without the stamp is somebody's own and
# is never written: a live run takes it as the user's prefix, a headless one the project's default.
#
# Runs from one checkout share a prefix and its server, so no run ever ends or restarts it: the
# first run starts it to stay LUMI_WINE_LINGER seconds (default 30) after its last process ends,
# and it then ends by itself. Setting a prefix up happens under a lock beside the prefix, while
# later runs wait for it; every wait has a time limit. wine_start exports WINEPREFIX, WINEARCH,
# WINEDEBUG and WINEDLLOVERRIDES; wine_stop gives the caller's shell back its own values.
wine_repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
wine_linger=${LUMI_WINE_LINGER:-30}
wine_note() { echo "wine: $*" >&2; }

wine_kind=headless
[ "${LUMI_WINE_PLAIN:-0}" = 1 ] && wine_kind=plain
[ "${LUMI_WINE_LIVE:-0}" = 1 ] && wine_kind=live
wine_default_prefix() {
    case $wine_kind in
        headless) echo "$wine_repo_root/build/wineprefix" ;;
        *) echo "$wine_repo_root/build/wineprefix-$wine_kind" ;;
    esac
}
wine_prefix=${LUMI_WINE_PREFIX:-${WINEPREFIX_OVERRIDE:-$(wine_default_prefix)}}
wine_user_prefix=${LUMI_WINE_USER_PREFIX:-}
case $wine_kind in
    headless) wine_setup_files=("$wine_repo_root/scripts/wine/setup.reg" "$wine_repo_root/scripts/wine/headless.reg") ;;
    plain) wine_setup_files=("$wine_repo_root/scripts/wine/plain.reg" "$wine_repo_root/scripts/wine/headless.reg") ;;
    live) wine_setup_files=("$wine_repo_root/scripts/wine/setup.reg") ;;
esac

# A prefix that exists, holds anything and has no stamp was not made here; under build/ it is one
# whose set-up was cut short.
wine_is_foreign() {
    case $(realpath -m "$1")/ in "$wine_repo_root"/build/*) return 1 ;; esac
    [ -d "$1" ] && [ -n "$(ls -A "$1" 2>/dev/null)" ] && [ ! -f "$1/.lumivector-setup" ]
}

# The processes whose program matches: "pid", one a line, from one listing of /proc.
wine_processes() { # pattern of the program's path
    find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$1" 2>/dev/null | cut -d/ -f3
}

# The server of a prefix: the wineserver process whose folder is named after the prefix's device
# and inode, as Wine names it.
wine_server_pid() { # PREFIX
    local id p
    [ -d "$1" ] || return 1
    id=$(printf 'server-%s-%x' "$(stat -L -c %D "$1")" "$(stat -L -c %i "$1")")
    for p in $(wine_processes '*/wineserver*'); do
        p=/proc/$p
        [ "$(basename "$(readlink "$p/cwd" 2>/dev/null)")" = "$id" ] || continue
        tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -q -- ' -[wk]' && continue
        echo "${p#/proc/}"
        return 0
    done
    return 1
}

# The programs running in a prefix other than Wine's own services: "name (process N)", one a line.
wine_prefix_programs() { # PREFIX
    local real p name
    real=$(realpath -m "$1")
    for p in $(wine_processes '*/wine*'); do
        p=/proc/$p
        case $(readlink "$p/exe" 2>/dev/null) in */wineserver*) continue ;; esac
        grep -qzxF -e "WINEPREFIX=$real" -e "WINEPREFIX=$1" "$p/environ" 2>/dev/null ||
            ls -l "$p/fd/" 2>/dev/null | grep -qF -- "-> $real/" || continue
        name=$(tr '\0' '\n' <"$p/cmdline" 2>/dev/null | head -n 1)
        name=${name##*\\}
        name=${name##*/}
        case ${name,,} in
            services.exe | winedevice.exe | plugplay.exe | explorer.exe | rpcss.exe | svchost.exe | conhost.exe | \
                wineboot.exe | winemenubuilder.exe | start.exe | "") continue ;;
        esac
        echo "$name (process ${p#/proc/})"
    done
}

# Before a prefix is set up again its server must have ended, or it would keep the old settings.
# A server that only lingers ends within LUMI_WINE_LINGER seconds; one that runs a program says so.
wine_wait_server_end() { # PREFIX
    local programs waited=0 limit=$((wine_linger + 15))
    wine_server_pid "$1" >/dev/null || return 0
    programs=$(wine_prefix_programs "$1")
    if [ -n "$programs" ]; then
        wine_note "the prefix $1 must be set up again, and is in use by $(echo "$programs" | paste -sd, - | sed 's/,/, /g'): close it and run again"
        return 1
    fi
    wine_note "waiting for the Wine server of $1 to end (it stays ${wine_linger} s after its last program)"
    while wine_server_pid "$1" >/dev/null; do
        programs=$(wine_prefix_programs "$1")
        if [ -n "$programs" ]; then
            wine_note "the prefix $1 must be set up again, and is in use by $(echo "$programs" | paste -sd, - | sed 's/,/, /g'): close it and run again"
            return 1
        fi
        if [ $waited -ge $((limit * 5)) ]; then
            wine_note "the Wine server of $1 still runs after $limit s: end what runs there and run again"
            return 1
        fi
        sleep 0.2
        waited=$((waited + 1))
    done
}

# Runs one step of a set-up with a time limit and no inherited lock; fails on a non-zero exit.
wine_step() { # SECONDS what command...
    local seconds=$1 what=$2 status
    shift 2
    timeout -k 5 "$seconds" "$@" </dev/null >"$wine_step_log" 2>&1 {wine_lock_fd}>&-
    status=$?
    [ $status = 0 ] && return 0
    [ $status = 124 ] && wine_note "$what took more than $seconds s" || wine_note "$what failed (exit $status): $(tail -n 3 "$wine_step_log" | tr '\n' ' ')"
    return 1
}

# Every key of a .reg file is in the registry the server saved.
wine_check_imported() { # reg-file
    local key file
    while IFS= read -r key; do
        case $key in
            '[HKEY_CURRENT_USER\'*) file=$WINEPREFIX/user.reg key=${key#'[HKEY_CURRENT_USER\'} ;;
            '[HKEY_LOCAL_MACHINE\'*) file=$WINEPREFIX/system.reg key=${key#'[HKEY_LOCAL_MACHINE\'} ;;
            *) continue ;;
        esac
        key=${key%]}
        grep -qiF "[${key//\\/\\\\}]" "$file" || { wine_note "$(basename "$1"): the key $key is not in the prefix after the import"; return 1; }
    done < <(tr -d '\r' <"$1" | grep '^\[')
}

wine_digest() { cat "$@" | sha256sum | cut -d' ' -f1; }

# A project's prefix made anew: Wine's own set-up, then the .reg files, then the stamp.
wine_make_prefix() { # PREFIX stamp
    local reg
    wine_note "setting up the prefix $1 (once, about ten seconds)"
    if [ -e "$1" ]; then
        rm -rf "${1:?}.old.$$" && mv "$1" "$1.old.$$" && rm -rf "${1:?}.old.$$" || { wine_note "cannot clear $1"; return 1; }
    fi
    mkdir -p "$1" || return 1
    wine_step 180 "Wine's set-up of $1 (wineboot -i)" wineboot -i || return 1
    for reg in "${wine_setup_files[@]}"; do
        wine_step 60 "importing $(basename "$reg")" wine regedit /S "$reg" || return 1
    done
    # The set-up's own short-lived server ends and writes the registry; the next one starts with
    # the settings in place.
    wine_step 60 "waiting for the set-up's Wine server to end" wineserver -w || return 1
    for reg in "${wine_setup_files[@]}"; do wine_check_imported "$reg" || return 1; done
    printf '%s\n' "$2" >"$1/.lumivector-setup.new" && mv -f "$1/.lumivector-setup.new" "$1/.lumivector-setup"
}

# A copy of a user's prefix: its registry files, its drives (C: is the user's own drive_c), and
# no updating by Wine, which would write through C: into the user's prefix.
wine_make_copy() { # USER-PREFIX COPY stamp
    local link target
    wine_note "running in a copy of the registry of $1 (in $2); nothing is written into $1"
    # Copies of prefixes that are gone go too.
    local old user
    for old in "$(dirname "$2")"/*/; do
        user=$(cut -d' ' -f2 "$old/.lumivector-setup" 2>/dev/null)
        [ -n "$user" ] && [ ! -f "$user/system.reg" ] && ! wine_server_pid "$old" >/dev/null &&
            rm -rf "${old:?}" "${old%/}.lock"
    done
    if [ -e "$2" ]; then
        rm -rf "${2:?}.old.$$" && mv "$2" "$2.old.$$" && rm -rf "${2:?}.old.$$" || { wine_note "cannot clear $2"; return 1; }
    fi
    mkdir -p "$2/dosdevices" || return 1
    cp -p "$1/system.reg" "$1/user.reg" "$2/" || return 1
    [ -f "$1/userdef.reg" ] && { cp -p "$1/userdef.reg" "$2/" || return 1; }
    echo disable >"$2/.update-timestamp"
    for link in "$1"/dosdevices/*; do
        [ -L "$link" ] || continue
        target=$(readlink "$link")
        [ "${target:0:1}" = / ] || target=$(realpath -m "$1/dosdevices/$target")
        ln -s "$target" "$2/dosdevices/$(basename "$link")" || return 1
    done
    [ -e "$2/dosdevices/c:" ] || ln -s "$(realpath "$1")/drive_c" "$2/dosdevices/c:"
    # The host reaches the caller's files through Z:, the Unix root, also where the user's prefix
    # has no Z: of its own.
    [ -e "$2/dosdevices/z:" ] || ln -s / "$2/dosdevices/z:"
    printf '%s\n' "$3" >"$2/.lumivector-setup"
}

wine_saved_env=()
wine_start() {
    local stamp lock_fd started=0 prefix=$wine_prefix user=$wine_user_prefix kind=$wine_kind
    # A prefix named by the user: never written. Live runs take a copy of its registry; headless
    # ones a prefix of the project's own.
    if [ -z "$user" ] && wine_is_foreign "$prefix"; then
        if [ $kind = live ]; then
            user=$prefix
        else
            wine_note "$prefix is not a prefix these scripts made; it is left alone, and this headless run uses $(wine_default_prefix)"
        fi
        prefix=$(wine_default_prefix)
    fi
    if [ -n "$user" ]; then
        if [ $kind != live ]; then
            wine_note "headless runs use the project's own prefix $prefix; $user is for --live"
            user=
        elif [ ! -f "$user/system.reg" ] || [ ! -f "$user/user.reg" ]; then
            wine_note "$user is no Wine prefix (it has no system.reg and user.reg)"
            return 1
        fi
    fi
    if [ -n "$user" ]; then
        user=$(realpath "$user")
        prefix="$wine_repo_root/build/wineprefix-user/$(printf '%s' "$user" | sha256sum | cut -c1-16)"
        stamp="kind=user $user $(wine_digest "$user/system.reg" "$user/user.reg")"
    else
        stamp="kind=$kind $(wine_digest "${wine_setup_files[@]}")"
        # (A stamp of an older layout, a bare digest, is the project's too: that prefix is made anew.)
        if grep -q '^kind=' "$prefix/.lumivector-setup" 2>/dev/null &&
            [ "$(cut -d' ' -f1 "$prefix/.lumivector-setup")" != "kind=$kind" ]; then
            wine_note "$prefix was set up for $(cut -d' ' -f1 "$prefix/.lumivector-setup" | cut -d= -f2) runs; a $kind run needs a prefix of its own (another LUMI_WINE_PREFIX)"
            return 1
        fi
    fi
    # Exported for the caller's commands; wine_stop puts back what the caller had.
    [ ${#wine_saved_env[@]} -gt 0 ] || wine_saved_env=("$(declare -p WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES 2>/dev/null)")
    export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$(dirname "$prefix")" || return 1
    exec {lock_fd}>>"${prefix%/}.lock"
    wine_lock_fd=$lock_fd
    if ! flock -w 300 "$lock_fd"; then
        wine_note "another run has been setting up $prefix for 300 s; giving up"
        exec {lock_fd}>&-
        return 1
    fi
    wine_step_log=$(mktemp)
    local ok=1
    if [ ! -f "$prefix/system.reg" ] || [ "$(cat "$prefix/.lumivector-setup" 2>/dev/null)" != "$stamp" ]; then
        ok=0
        if wine_wait_server_end "$prefix"; then
            if [ -n "$user" ]; then wine_make_copy "$user" "$prefix" "$stamp" && ok=1
            else wine_make_prefix "$prefix" "$stamp" && ok=1; fi
        fi
    fi
    if [ $ok = 1 ]; then
        # Answers 2 when a server of this prefix runs already: this run then shares it.
        wineserver -p"$wine_linger" </dev/null >/dev/null 2>&1 {lock_fd}>&- && started=1
        # A new server: Wine starts its services with the first process; this one does it once.
        [ $started = 1 ] && { wine_step 60 "starting Wine's services in $prefix" wine cmd /c exit || ok=0; }
    fi
    rm -f "$wine_step_log"
    flock -u "$lock_fd"
    exec {lock_fd}>&-
    [ $ok = 1 ] || { wine_stop; return 1; }
}

# Nothing to end: the server ends by itself once no run uses it, and another run may.
wine_stop() {
    [ ${#wine_saved_env[@]} -gt 0 ] || return 0
    unset WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
    local saved=${wine_saved_env[0]}
    saved=${saved//declare -- /declare -g }
    saved=${saved//declare -x /declare -gx }
    if [ -n "$saved" ]; then eval "$saved"; fi
    wine_saved_env=()
}
