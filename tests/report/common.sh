# Shared by the native report's shell tests: the program under test ($1), a scratch folder, the
# chord of known phase (make_chord FILE SECONDS FLIP_FROM) and a JSON field reader.
set -uo pipefail
report=$(realpath "${1:?usage: $0 PATH-TO-lumivector-report}")
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A chord of FILE's SECONDS at 44.1 kHz, 16-bit stereo, the right channel inverted from FLIP_FROM s on.
make_chord() {
    python3 - "$1" "$2" "$3" <<'PY'
import math, struct, sys, wave
path, seconds, flip = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
rate = 44100
with wave.open(path, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    frames = bytearray()
    for i in range(int(seconds * rate)):
        t = i / rate
        s = 0.4 * math.sin(2 * math.pi * 220 * t) + 0.2 * math.sin(2 * math.pi * 331 * t)
        r = -s if t >= flip else s
        frames += struct.pack("<hh", round(s * 32767), round(r * 32767))
    w.writeframes(bytes(frames))
PY
}
# json FILE EXPRESSION: the value of a Python expression over the parsed JSON `j`.
json() {
    python3 -c 'import json, sys; j = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2"
}
