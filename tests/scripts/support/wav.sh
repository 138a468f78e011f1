# Sourced by the shell tests: WAV files of 16-bit stereo at 44.1 kHz, written as a recorder would.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }

# write_wav PATH [SECONDS [noise|sparse]]: noise (one second by default), or digital silence left
# to the file system as a hole.
write_wav() {
    local bytes=$((176400 * ${2:-1}))
    { printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16
      printf '\x01\x00\x02\x00'; le32 44100; le32 176400; printf '\x04\x00\x10\x00'
      printf 'data'; le32 $bytes; } >"$1"
    if [ "${3:-noise}" = noise ]; then head -c $bytes /dev/urandom >>"$1"; else truncate -s $((44 + bytes)) "$1"; fi
}
