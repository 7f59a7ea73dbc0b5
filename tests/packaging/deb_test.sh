#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package of the build that holds the library, headers, CMake and
# pkg-config files, font, command, manual page, README and changelog, and every file the help
# names under "Files:", and whose halvorin draws PDF417 once installed. On a throwaway machine
# (CI, as root, with HALVORIN_TEST_DEB_INSTALL=1 or CI=true) the package is really installed
# with apt and removed again at the end; elsewhere it is unpacked into a scratch root (dpkg -x)
# and run from there.
# Run by ctest, which sets the HALVORIN_* variables below (tests/packaging/CMakeLists.txt).
set -euo pipefail

: "${HALVORIN_BUILD_DIR:?}" "${HALVORIN_READ_BARCODE:?}" "${HALVORIN_CLI:?}"
skip=77
if [ "${HALVORIN_SANITIZED:-OFF}" = ON ]; then
  echo "skipped: a sanitizer build is not something to package (its library needs programs"
  echo "built with the same sanitizers)"
  exit $skip
fi
for tool in cpack dpkg-deb dpkg-shlibdeps file fc-match; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing" >&2; exit 1; }
done

here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/halvorin-deb-test.XXXXXX")"
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    echo "== removing the package again"
    apt-get remove --purge -y -qq halvorin >/dev/null || dpkg --purge halvorin || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }
text="Seat 14C, gate 3: from the package"

step "cpack -G DEB"
(cd "$tmp" && cpack -G DEB --config "$HALVORIN_BUILD_DIR/CPackConfig.cmake" -B "$tmp/out" \
  >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/halvorin_*.deb)
[ -f "${debs[0]}" ] || { cat "$tmp/cpack.log"; fail "cpack made no halvorin_*.deb"; }
deb="${debs[0]}"
echo "   $(basename "$deb"): $(du -h "$deb" | cut -f1)"

step "what the package holds and needs"
dpkg-deb --field "$deb" Package Version Architecture Depends
# The paths, with the targets of symbolic links cut off.
dpkg-deb --contents "$deb" | sed -E 's/ -> .*//' | awk '{print $NF}' >"$tmp/contents"
for file in ./usr/bin/halvorin ./usr/include/halvorin/component/quen_barcode.h \
    ./usr/share/fonts/truetype/halvorin/CodePDF417.ttf ./usr/share/man/man1/halvorin.1 \
    ./usr/lib/cmake/Halvorin/HalvorinConfig.cmake ./usr/lib/cmake/Halvorin/HalvorinConfigVersion.cmake \
    ./usr/lib/pkgconfig/halvorin.pc ./usr/lib/libhalvorin.so \
    ./usr/lib/halvorin/halvorin-documents.so ./usr/lib/halvorin/halvorin-read-back.so \
    ./usr/share/doc/halvorin/README.md ./usr/share/doc/halvorin/CHANGELOG.md; do
  grep -qxF -- "$file" "$tmp/contents" || fail "the package has no $file"
done
# What the help (and so the manual page) lists under "Files:" as the package's own.
"$HALVORIN_CLI" --help |
  awk '/^[^ ]/ { files = ($0 == "Files:") } files && $1 ~ /^\/usr\// { print $1 }' >"$tmp/files-named"
[ -s "$tmp/files-named" ] || fail "the help names no file under /usr"
while read -r file; do
  grep -qxF -- ".$file" "$tmp/contents" || fail "the help names $file, which the package lacks"
  echo "   named in the help and in the package: $file"
done <"$tmp/files-named"
grep -q '^\./usr/lib/libhalvorin\.so\.1' "$tmp/contents" || fail "the package has no libhalvorin.so.1"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libfreetype libfontconfig zlib1g libcairo2 libzxing libstdc++; do
  [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
# The Python module, when the build has it: beside its stub in a folder the system's Python
# searches, and the package needs the Python it was built for.
python_module=""
if compgen -G "$HALVORIN_BUILD_DIR/python/halvorin.*.so" >/dev/null; then
  python_module="$(grep -E '^\./usr/lib/python3[^/]*/(dist|site)-packages/halvorin\..*\.so$' \
    "$tmp/contents" | head -n 1)" || fail "the package has no Python module halvorin"
  grep -qxF -- "$(dirname "$python_module")/halvorin.pyi" "$tmp/contents" ||
    fail "the package has no halvorin.pyi beside $python_module"
  [[ "$depends" == *"python3 (>= "* ]] || fail "the package does not depend on python3: $depends"
  echo "   Python module: $python_module"
fi
# python_draws COMMAND...: the module the package installed draws PDF417 that reads back.
python_draws() {
  (cd "$tmp" && "$@" -c "import halvorin; halvorin.draw('pdf417', '$text').save('python.png')") ||
    fail "the package's Python module cannot draw PDF417"
  expect_pdf417 "$tmp/python.png"
}
# The fonts captions are drawn in: the package depends on the Debian package that holds the file
# fontconfig finds for each family here, so a machine that installs it can draw every caption.
caption_fonts=("DejaVu Sans")
for family in "${caption_fonts[@]}"; do
  found="$(fc-match -f '%{family}|%{file}' "$family")" || fail "fc-match cannot look for $family"
  [[ "${found%%|*}" == "$family" || "${found%%|*}" == "$family,"* ]] ||
    fail "the font $family is not installed here (fontconfig offers ${found%%|*})"
  owner="$(dpkg -S "${found#*|}" 2>/dev/null | cut -d: -f1)" ||
    fail "no Debian package holds ${found#*|}, the font $family"
  [[ ", $depends," == *", $owner"[\ ,\(]* ]] ||
    fail "the package does not depend on $owner, which holds the font $family: $depends"
  echo "   $family: $owner"
done

# A fontconfig that knows no font folder: the font can come only from the library's own lookup.
cat >"$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$tmp/fontconfig-cache</cachedir></fontconfig>
EOF
isolated() {
  mkdir -p "$tmp/home"
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
    XDG_CACHE_HOME="$tmp/home/.cache" FONTCONFIG_FILE="$tmp/fonts.conf" "$@"
}
expect_pdf417() {
  local got
  got="$("$HALVORIN_READ_BARCODE" pdf417 "$1")" || fail "no PDF417 symbol in $1"
  [ "$got" = "$text" ] || fail "$1 holds '$got', not '$text'"
  echo "   $1: PDF417 '$got'"
}

already_installed() { dpkg-query -W -f='${Status}' halvorin 2>/dev/null | grep -q " installed"; }
real_install=""
if [ "$(id -u)" = 0 ] && { [ "${HALVORIN_TEST_DEB_INSTALL:-}" = 1 ] || [ "${CI:-}" = true ]; } &&
    command -v apt-get >/dev/null; then
  if already_installed; then  # not ours to replace or remove
    echo "   a package halvorin is installed already: unpacking into a scratch root instead"
  else
    real_install=yes
  fi
fi

if [ -n "$real_install" ]; then
  step "apt-get install ./$(basename "$deb")"
  installed=yes
  (cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    "./$(basename "$deb")" >"$tmp/apt.log" 2>&1) || { cat "$tmp/apt.log"; fail "apt-get install"; }
  dpkg-query -W -f='${Status}\n' halvorin | grep -q "install ok installed" || fail "not installed"
  # The system's own fontconfig, as a user has it: the font in /usr/share/fonts is found.
  (cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp" /usr/bin/halvorin pdf417 -o installed.png \
    "$text") || fail "the installed halvorin cannot draw PDF417"
  expect_pdf417 "$tmp/installed.png"
  (cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp" /usr/bin/halvorin pdf417 --verify \
    -o installed.pdf "$text") || fail "the installed halvorin cannot write a verified PDF"
  man -w halvorin >/dev/null || fail "man does not find the installed page"
  # import halvorin with no further step.
  if [ -n "$python_module" ]; then python_draws env -i PATH=/usr/bin:/bin HOME="$tmp" /usr/bin/python3; fi
  # A program built against the package, found where CMake looks by default.
  cmake -S "$here/consumer" -B "$tmp/consumer" -DCMAKE_CXX_COMPILER="${HALVORIN_CXX:-c++}" \
    -DCMAKE_BUILD_TYPE=Release >"$tmp/consumer.log" || { cat "$tmp/consumer.log"; fail "configure"; }
  grep -q "^Halvorin_DIR:PATH=/usr/lib/cmake/Halvorin$" "$tmp/consumer/CMakeCache.txt" ||
    fail "find_package did not find the package's files: $(grep Halvorin_DIR "$tmp/consumer/CMakeCache.txt")"
  cmake --build "$tmp/consumer" -j 2 >"$tmp/consumer.log" || { cat "$tmp/consumer.log"; fail "build"; }
  (cd "$tmp" && "$tmp/consumer/consumer" "from the package" code128.png "$text" consumer.png) ||
    fail "the program built against the package failed"
  [ "$("$HALVORIN_READ_BARCODE" code128 "$tmp/code128.png")" = "from the package" ] ||
    fail "no Code 128 symbol in $tmp/code128.png"
  expect_pdf417 "$tmp/consumer.png"
  apt-get remove --purge -y -qq halvorin >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "removing"; }
  installed=""
  for file in /usr/bin/halvorin /usr/lib/libhalvorin.so.1 /usr/lib/halvorin \
      /usr/share/fonts/truetype/halvorin; do
    [ ! -e "$file" ] || fail "$file is left after removing the package"
  done
  echo "   installed, drawn with, and removed again"
else
  step "dpkg -x into a scratch root"
  dpkg -x "$deb" "$tmp/root"
  (cd "$tmp" && isolated "$tmp/root/usr/bin/halvorin" pdf417 -o unpacked.png "$text") ||
    fail "the unpacked halvorin cannot draw PDF417"
  expect_pdf417 "$tmp/unpacked.png"
  # The library's modules (PDF and EPS, reading back) from beside the unpacked library.
  (cd "$tmp" && isolated "$tmp/root/usr/bin/halvorin" pdf417 --verify -o unpacked.pdf "$text") ||
    fail "the unpacked halvorin cannot write a verified PDF"
  head -c 5 "$tmp/unpacked.pdf" | grep -q '^%PDF-' || fail "the unpacked halvorin's PDF is not one"
  # The unpacked module finds the unpacked library by its relative run path.
  if [ -n "$python_module" ]; then
    python_draws isolated env PYTHONPATH="$tmp/root/$(dirname "$python_module")" /usr/bin/python3
  fi
fi
echo "The Debian package is sound."
