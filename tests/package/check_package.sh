#!/usr/bin/env bash
# The Debian package: CPack writes it from the build (the two programs as
# built), it unpacks into a scratch root with the desktop entry and icon, its
# control file names the engine, the font and the libraries' packages, its
# programs find every library, and its dorvinex-db makes a demo database.
# Exits 77 (skipped) when the packaging tools are missing.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/dorvinex_*.deb)
[ -f "${debs[0]}" ] || { cat "$scratch/cpack.log" >&2; fail "no .deb written"; }
deb=${debs[0]}

dpkg-deb --info "$deb" >"$scratch/info" || fail "dpkg-deb cannot read the package"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in firebird3.0-server-core fonts-dejavu-core qt6-qpa-plugins libfbclient2 libqt6widgets6 \
  libcurl4 adwaita-icon-theme; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = dorvinex ] || fail "wrong package name"

root="$scratch/root"
dpkg-deb -x "$deb" "$root" || fail "the package does not unpack"
for f in usr/bin/dorvinex usr/bin/dorvinex-db usr/share/applications/dorvinex.desktop \
  usr/share/icons/hicolor/scalable/apps/dorvinex.svg usr/share/doc/dorvinex/rokasgramata.md; do
  [ -f "$root/$f" ] || fail "$f is missing"
done
[ -x "$root/usr/bin/dorvinex" ] && [ -x "$root/usr/bin/dorvinex-db" ] || fail "programs not executable"
grep -qx 'Exec=dorvinex' "$root/usr/share/applications/dorvinex.desktop" || fail "desktop entry Exec"
grep -qx 'Icon=dorvinex' "$root/usr/share/applications/dorvinex.desktop" || fail "desktop entry Icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/dorvinex.desktop" || fail "desktop entry invalid"
fi
for program in dorvinex dorvinex-db; do
  if ldd "$root/usr/bin/$program" | grep -q 'not found'; then
    ldd "$root/usr/bin/$program" >&2
    fail "$program misses a library"
  fi
done
# Stripped: no debugging sections in the installed programs.
file "$root/usr/bin/dorvinex" | grep -q 'stripped' && ! file "$root/usr/bin/dorvinex" | grep -q 'not stripped' ||
  fail "dorvinex is not stripped"

# The unpacked tool makes a database with the embedded engine.
"$root/usr/bin/dorvinex-db" demo "$scratch/demo.fdb" --size small --admin-password - \
  <<<"PAKETE123" >"$scratch/demo.log" 2>&1 || { cat "$scratch/demo.log" >&2; fail "dorvinex-db demo failed"; }
[ -s "$scratch/demo.fdb" ] || fail "no database made"
echo "package ok: $(basename "$deb")"
