#!/usr/bin/env bash
# scripts/setup.sh, on a copy of the scripts, with the package tools replaced by stand-ins that
# note their calls: the package database is asked once for the whole list, a stamp then spares
# the next runs even that, and a package that is missing is still installed, alone.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ ||
    { echo "SKIP: no deb-src entry yet (scripts/setup.sh adds it)"; exit 77; }

mkdir -p "$work/repo" "$work/bin" && cp -r "$repo_root/scripts" "$work/repo/" || fail "no copy"
log=$work/calls.txt
cat >"$work/bin/dpkg-query" <<STANDIN
#!/bin/bash
echo "dpkg-query" >>"$log"
for p in "\$@"; do
    case \$p in -*) continue ;; esac
    name=\${p%%:*}
    [ "\$name" = "\${STAND_IN_MISSING:-}" ] || echo "\$name \$name:\${p#*:} install ok installed"
done
STANDIN
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$log" >"$work/bin/apt-get"
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ] && echo i386\n' >"$work/bin/dpkg"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin"/*
setup() { PATH="$work/bin:$PATH" bash "$work/repo/scripts/setup.sh" >"$work/out.txt" 2>&1 || fail "setup.sh: $(cat "$work/out.txt")"; }
calls() { grep -c "^$1" "$log" 2>/dev/null; }

setup
[ "$(calls dpkg-query)" = 1 ] || fail "the package database was asked $(calls dpkg-query) times, not once"
[ "$(calls apt-get)" = 0 ] || fail "apt-get ran with nothing missing: $(cat "$log")"
[ -s "$work/repo/build/.setup-stamp" ] || fail "no stamp"
: >"$log"
setup
[ "$(calls dpkg-query)" = 0 ] || fail "with the stamp the database was asked again"
# A package gone (its stamp no longer the system's): installed again, alone.
rm -f "$work/repo/build/.setup-stamp"
: >"$log"
STAND_IN_MISSING=sox setup
grep -q '^apt-get .*install .* sox$' "$log" || fail "the missing package was not installed: $(cat "$log")"
[ -s "$work/repo/build/.setup-stamp" ] || fail "no stamp after the install"
echo "PASS"
