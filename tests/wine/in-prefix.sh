#!/usr/bin/env bash
# Usage: tests/wine/in-prefix.sh EMULATOR PROGRAM [ARGS...]
# CTest's way into Wine for the Windows tests: only in a prefix that was named. Without one Wine
# would set up and write the default prefix of whoever runs CTest by hand.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "in-prefix: no WINEPREFIX; run scripts/test.sh, or first: source scripts/wine-env.sh; wine_start" >&2
    exit 1
fi
exec "$@"
