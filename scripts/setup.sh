#!/usr/bin/env bash
# Usage: scripts/setup.sh
# Installs what building and testing need on Debian 12; does nothing when all is present.
# Also makes Debian's source packages reachable (a deb-src entry), from which
# scripts/fetch-sources.sh takes the loudness and FFT libraries. Once all is there, a stamp of
# the list and of the system's package database (build/.setup-stamp) spares the next runs the
# check, until either changes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(g++-mingw-w64-i686-posix wine wine32:i386 fonts-liberation cmake ninja-build g++ googletest libgtest-dev
          libbenchmark-dev dpkg-dev clang libclang-rt-14-dev clang-format xvfb xauth x11-utils openbox xdotool
          ffmpeg flac lame vorbis-tools opus-tools sox time
          lv2-dev sordi lilv-utils jalv jackd2 ardour x42-plugins libcairo2-dev libx11-dev pkg-config dpf-source
          libsndfile1-dev libavformat-dev libebur128-dev nlohmann-json3-dev libcli11-dev parallel libjack-jackd2-dev)

# A deb-src entry for the system's own release, once; the package lists then need an update.
src_list=/etc/apt/sources.list.d/lumivector-src.sources
if ! grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "setup: adding Debian's source packages ($codename) to $src_list"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" | as_root tee /etc/apt/lumivector-src.sources.tmp >/dev/null
    as_root mv /etc/apt/lumivector-src.sources.tmp "$src_list"
    as_root apt-get update -qq
fi

stamp_file=$lumi_root/build/.setup-stamp
stamp="$(printf '%s\n' "${packages[@]}" | sha256sum | cut -c1-16) $(stat -c %Y /var/lib/dpkg/status 2>/dev/null)"
[ "$(cat "$stamp_file" 2>/dev/null)" = "$stamp" ] && exit 0

# All in one question to the package database: "name[:arch] status" for each installed one.
installed=$(dpkg-query -W -f='${Package} ${Package}:${Architecture} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '/ install ok installed$/ { print $1; print $2 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
write_stamp() {
    mkdir -p "$(dirname "$stamp_file")"
    stamp="${stamp% *} $(stat -c %Y /var/lib/dpkg/status 2>/dev/null)"
    printf '%s\n' "$stamp" >"$stamp_file.$$" && mv -f "$stamp_file.$$" "$stamp_file"
}
[ ${#missing[@]} -eq 0 ] && { write_stamp; exit 0; }

echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
fi
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
write_stamp
