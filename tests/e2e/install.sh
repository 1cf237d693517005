#!/usr/bin/env bash
# The installed tree: cmake --install into a temporary prefix (and with DESTDIR) holds both
# programs, the help files, both manual pages (compressed), which man renders, and the
# copyright and changelog; --strip installs the programs stripped; the installed programs
# answer --help and --version; the installed ZAVI, started in an empty directory, shows its
# help from the installed data on F1; cpack makes a Debian package of the same tree, which
# lintian passes without an error, a warning or a hardening remark, and which dpkg -i
# installs and dpkg -r removes leaving nothing behind (as root, where no dorvex package is
# installed already).
set -u
bin=$(cd "${1:?usage: install.sh <bindir>}" && pwd)
build=$(dirname "$bin")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
installed=false
trap '$installed && dpkg -r dorvex >/dev/null 2>&1; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# has_tree ROOT: the programs, help files and manual pages below ROOT.
has_tree() {
  local f
  for f in bin/zavi bin/rarad share/dorvex/KATALOG.NDX share/dorvex/KATALOG.HLW \
    share/man/man1/zavi.1.gz share/man/man1/rarad.1.gz share/doc/dorvex/copyright \
    share/doc/dorvex/changelog.gz; do
    [[ -s $1/$f ]] || fail "no $f below $1"
  done
}

cmake --install "$build" --prefix "$work/p" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
has_tree "$work/p"

for program in zavi rarad; do
  page=$(MANWIDTH=80 man -l "$work/p/share/man/man1/$program.1.gz" 2>"$work/man.err")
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

cmake --install "$build" --prefix "$work/s" --strip >"$work/install.log" 2>&1 ||
  fail "cmake --install --strip: $(cat "$work/install.log")"
for program in zavi rarad; do
  readelf -S "$work/s/bin/$program" | grep -q '\.symtab' && fail "--strip left $program's symbols"
done

(cd "$work" && cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" \
  >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/zavi usr/bin/rarad usr/share/dorvex/KATALOG.NDX usr/share/man/man1/zavi.1.gz \
  usr/share/doc/dorvex/copyright usr/share/doc/dorvex/changelog.gz; do
  grep -q "\./$f\$" <<<"$contents" || fail "the package has no /$f"
done

if command -v lintian >/dev/null; then
  # Information tags too for the hardening: bindnow, fortify, PIE, stack protector.
  lintian -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  # Only the optimised builds are hardened (see CMakeLists.txt): the package of a sanitizer
  # or debug build answers for lintian's errors and warnings alone.
  cache=$build/CMakeCache.txt
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$cache")
  tags='^(E|W): '
  if ! grep -Eq '^DORVEX_(SANITIZE|FUZZ):BOOL=ON' "$cache" &&
    [[ ${type:-RelWithDebInfo} =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
    tags+='|^I: .*hardening'
  fi
  grep -E "$tags" "$work/lintian.log" && fail "lintian: $(cat "$work/lintian.log")"
else
  echo "install: lintian is not installed, the package's check skipped"
fi

# dpkg -i, then dpkg -r: every path the package brought is gone again. The system has one
# package database: runs of this test beside each other (two builds' suites) take turns.
exec 9>/tmp/dorvex-install-test.lock
flock 9
if [[ $(id -u) -ne 0 ]]; then
  echo "install: dpkg -i and dpkg -r need root, skipped"
elif dpkg -s dorvex >/dev/null 2>&1; then
  echo "install: a dorvex package is installed here already, dpkg -i and dpkg -r skipped"
else
  paths=$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '^/$')
  new=()
  while read -r path; do [[ -e $path ]] || new+=("$path"); done <<<"$paths"
  installed=true
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
  /usr/bin/zavi --version | grep -q '^zavi ' || fail "the installed zavi --version"
  dpkg -r dorvex >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
  installed=false
  dpkg -s dorvex >/dev/null 2>&1 && fail "dpkg still knows dorvex after dpkg -r"
  for path in "${new[@]}"; do
    [[ -e $path ]] && fail "dpkg -r left $path"
  done
fi
exec 9>&-

# No help files beside the installed programs: F1 must find those of share/dorvex.
[[ -e $work/p/bin/KATALOG.NDX ]] && fail "help files installed beside the programs"
bash "$here/help_browser.sh" "$work/p/bin" || fail "the installed zavi's help"
echo "install: prefix, DESTDIR, --strip and the package hold what they should"
