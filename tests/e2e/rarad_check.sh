#!/usr/bin/env bash
# rarad /CHECK and /CHECK /FIX from a shell, on a catalogue damaged as a user damages one:
# a program file cut short and random bytes written into the disk file. The check names
# each fault and exits with 1; the repair mends them (the cut record kept in POPIS.~SP) and
# the catalogue then checks well, with the whole programs all there.
set -u
bin=$(cd "${1:?usage: rarad_check.sh <bindir>}" && pwd)
source "$(dirname "$0")/config.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL: $*"
  exit 1
}
piped() {
  out=$("$bin/rarad" "$@" | cat; exit "${PIPESTATUS[0]}")
  rc=$?
}
has() { grep -qF -- "$1" <<<"$out" || fail "no \"$1\" in: $out"; }

write_config DORVEX.CFG PATH_KATALOGA=.
# 21 programs of 100 bytes on disk 1 (IGRE, 1457664 bytes, 1000 free), then disk 2.
"$bin/catalogue_writer" enter PROG 21 || fail "catalogue_writer"
disk() {
  printf "\x04IGRE"; head -c 26 /dev/zero; printf "$1"
  printf '\x00\x3e\x16\x00\xe8\x03\x00\x00\x02\x44\x33\x22\x11'
}
{ disk '\x01\x00\x00\x00'; disk '\x02\x00\x00\x00'; } >POPIS.CSD

piped /CHECK
[[ $rc == 0 ]] || fail "a whole catalogue: exit $rc: $out"
has "Katalog je ispravan."

truncate -s -7 POPIS.CSP
# 40 bytes into the second disk: its index, sizes and medium become nonsense.
printf 'ZZZZ\xff\xff\xff\xf0\x9c\x3c\x2e\xe8\x01\x02\x03\x04\x99\x98\x97\x96%.0s' 1 2 |
  dd of=POPIS.CSD bs=1 seek=$((48 + 5)) conv=notrunc status=none
piped /CHECK
[[ $rc == 1 ]] || fail "rarad /CHECK on damage: exit $rc"
has "POPIS.CSP: nepotpun zapis od 101 By na kraju datoteke"
has 'POPIS.CSV, zapis 1 (vrsta "<ROOT>"): 21 programa i 2,100 By, a programi daju 20 i 2,000 By'
has 'POPIS.CSD, zapis 2 (disk "IGRE"): indeks'
has "Nadjeno gresaka:"
[[ $(wc -c <POPIS.CSP) == $((20 * 108 + 101)) ]] || fail "the check changed POPIS.CSP"

piped /CHECK /FIX
[[ $rc == 0 ]] || fail "rarad /CHECK /FIX: exit $rc: $out"
has "   -> spremljen u POPIS.~SP"
has "Katalog je ispravan."
[[ $(wc -c <POPIS.~SP) == 101 ]] || fail "POPIS.~SP holds $(wc -c <POPIS.~SP) bytes"
piped /check
[[ $rc == 0 ]] || fail "after the repair: exit $rc: $out"
"$bin/catalogue_writer" list >list.txt || fail "catalogue_writer list"
[[ $(grep -c '^PROG' list.txt) == 20 ]] || fail "programs after the repair: $(cat list.txt)"
grep -qx 'TOTALS 20 2000' list.txt || fail "totals after the repair: $(cat list.txt)"
piped /INFO
! grep -q -- '-[0-9]' <<<"$out" || fail "a negative figure after the repair: $out"

# /FIX alone is a wrong parameter: its message on standard error, exit status 2.
out=$("$bin/rarad" /FIX 2>&1 >/dev/null)
rc=$?
has "GRESKA!!!! Unjeli ste krivi parametar."
[[ $rc == 2 ]] || fail "/FIX alone: exit status $rc"
echo PASS
