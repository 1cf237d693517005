#!/usr/bin/env bash
# Seeds for image_fuzz, made with the host's own tools: FAT12 diskettes (mkfs.fat, mtools)
# and ISO 9660 discs of every kind the ISO drive reads (Rock Ridge with long names and
# relocated directories, Joliet alone, zisofs, a file of several extents), each file the
# target's reader byte (0 FAT, 1 ISO) and the image.
#   tests/fuzz/seed-images.sh build-fuzz/tests/fuzz/image-corpus
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

seed() {  # seed NAME READER-BYTE IMAGE
  { printf "\\x$2"; cat "$3"; } >"$out/$1"
}

src=$work/src
mkdir -p "$src/sub/deeper" "$src/Program Files"
echo "read me" >"$src/README.TXT"
echo "long" >"$src/Program Files/setup for windows.exe"
echo "deep" >"$src/sub/deeper/deep.txt"
touch "$src/$(printf 'n%.0s' {1..200}).txt"
xorriso -as mkisofs -quiet -R -J -no-pad -o "$work/rr.iso" "$src" 2>/dev/null
seed iso-rockridge 01 "$work/rr.iso"
genisoimage -quiet -J -no-pad -o "$work/joliet.iso" "$src/sub" 2>/dev/null
seed iso-joliet 01 "$work/joliet.iso"

deep=$work/deep
mkdir -p "$deep/a/b/c/d/e/f/g/h/i"
echo bottom >"$deep/a/b/c/d/e/f/g/h/i/bottom.txt"
xorriso -as mkisofs -quiet -R -rr_reloc_dir RR_MOVED -no-pad -o "$work/moved.iso" "$deep" 2>/dev/null
seed iso-relocated 01 "$work/moved.iso"

z=$work/z
mkdir -p "$z"
seq 1 20000 >"$z/numbers.txt"
xorriso -outdev "$work/zisofs.iso" -padding 0 -map "$z" / -set_filter_r --zisofs / -- >/dev/null 2>&1
seed iso-zisofs 01 "$work/zisofs.iso"

# A file over 4 GiB, sparse: its extents' records lie in the image's first sectors.
big=$work/big
mkdir -p "$big"
truncate -s 4300M "$big/big.bin"
xorriso -as mkisofs -quiet -R -iso-level 3 -o - "$big" 2>/dev/null | head -c 81920 >"$work/extents.iso" || true
seed iso-extents 01 "$work/extents.iso"

mkfs.fat -C -n FUZZ "$work/fat.img" 160 >/dev/null
mmd -i "$work/fat.img" ::SUB ::SUB/DEEPER
mcopy -i "$work/fat.img" "$src/README.TXT" ::
mcopy -i "$work/fat.img" "$src/Program Files/setup for windows.exe" ::SUB/
mcopy -i "$work/fat.img" "$src/sub/deeper/deep.txt" ::SUB/DEEPER/
mdel -i "$work/fat.img" ::README.TXT
seed fat12 00 "$work/fat.img"
