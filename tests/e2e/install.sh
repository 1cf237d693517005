#!/usr/bin/env bash
# The installed tree: cmake --install into a temporary prefix (and with DESTDIR) holds both
# programs, the help files and both manual pages, which man renders; the installed programs
# answer --help and --version; the installed ZAVI, started in an empty directory, shows its
# help from the installed data on F1; cpack makes a Debian package of the same tree.
set -u
bin=$(cd "${1:?usage: install.sh <bindir>}" && pwd)
build=$(dirname "$bin")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# has_tree ROOT: the programs, help files and manual pages below ROOT.
has_tree() {
  local f
  for f in bin/zavi bin/rarad share/dorvex/KATALOG.NDX share/dorvex/KATALOG.HLW \
    share/man/man1/zavi.1 share/man/man1/rarad.1; do
    [[ -s $1/$f ]] || fail "no $f below $1"
  done
}

cmake --install "$build" --prefix "$work/p" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
has_tree "$work/p"

for program in zavi rarad; do
  page=$(MANWIDTH=80 man -l "$work/p/share/man/man1/$program.1" 2>"$work/man.err")
  [[ -s $work/man.err ]] && fail "man -l $program.1: $(cat "$work/man.err")"
  grep -q "^NAME" <<<"$page" || fail "$program.1: no NAME section"
  grep -q -- "--version" <<<"$page" || fail "$program.1: no --version"
  "$work/p/bin/$program" --help | grep -q "^Usage: $program" || fail "$program --help"
  "$work/p/bin/$program" --version | grep -Eq "^$program [0-9]+\.[0-9]+ \(Brolentix" ||
    fail "$program --version"
done

DESTDIR=$work/d cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "DESTDIR install: $(cat "$work/install.log")"
has_tree "$work/d/usr"

(cd "$work" && cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" \
  >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/zavi usr/bin/rarad usr/share/dorvex/KATALOG.NDX usr/share/man/man1/zavi.1; do
  grep -q "\./$f\$" <<<"$contents" || fail "the package has no /$f"
done

# No help files beside the installed programs: F1 must find those of share/dorvex.
[[ -e $work/p/bin/KATALOG.NDX ]] && fail "help files installed beside the programs"
bash "$here/help_browser.sh" "$work/p/bin" || fail "the installed zavi's help"
echo "install: prefix, DESTDIR and package hold the programs, help files and man pages"
