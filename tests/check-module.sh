#!/bin/sh
# The module may import only Windows system DLLs (static runtime) and must export
# exactly the three entry points under their undecorated names.
# usage: check-module.sh OBJDUMP DLL
set -eu
objdump=$1
shift
dll=$1
dump=$("$objdump" -p "$dll")
imports=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
fail=0
for name in $imports; do
    case "$name" in
        kernel32.dll|msvcrt.dll|user32.dll|gdi32.dll|gdiplus.dll) ;;
        *) echo "unexpected import: $name"; fail=1 ;;
    esac
done
exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
if [ "$exports" != "LoadEffect UnLoadEffect ZRMOKSDefProps " ]; then
    echo "unexpected exports: $exports"; fail=1
fi
# Once GDI+ is imported at all, the path arc must come by ordinal 1.
if printf '%s\n' "$imports" | grep -q gdiplus.dll; then
    printf '%s\n' "$dump" | grep -q '80000001' || { echo "no import by ordinal 1"; fail=1; }
fi
[ $fail -eq 0 ] && echo "imports: $(echo $imports) | exports: $exports"
exit $fail
