#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a new user would:
#  1. no installed file names the source tree, the build tree or the prefix itself;
#  2. `man -l` on the installed page shows every command and option of the installed halvorin,
#     and the sections its help holds; the README and the changelog are installed as they are;
#  3. a program built through find_package(Halvorin 1.0 CONFIG), one built through pkg-config,
#     the README's example (built through find_package, run against a registry) and one built
#     with add_subdirectory() of the source tree draw Code 128 with its caption and PDF417, and
#     zxing-cpp reads back what they drew;
#  4. the prefix moved elsewhere: its halvorin starts with no environment variables and draws
#     PDF417 with the font under the moved prefix, which fontconfig alone does not know; without
#     that font it fails; it writes a PDF and verifies a symbol with the library's modules under
#     the moved prefix, and without them it fails.
# Run by ctest, which sets the HALVORIN_* variables below (tests/packaging/CMakeLists.txt).
set -euo pipefail

: "${HALVORIN_BUILD_DIR:?}" "${HALVORIN_SOURCE_DIR:?}" "${HALVORIN_READ_BARCODE:?}"
: "${HALVORIN_CXX:?}" "${HALVORIN_PYTHON:?}"
here="$(cd "$(dirname "$0")" && pwd)"
sanitized="${HALVORIN_SANITIZED:-OFF}"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/halvorin-install-test.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

# expect_symbol FORMAT FILE TEXT: zxing-cpp reads TEXT from the PNG.
expect_symbol() {
  local got
  got="$("$HALVORIN_READ_BARCODE" "$1" "$2")" || fail "no $1 symbol in $2"
  [ "$got" = "$3" ] || fail "$2 holds '$got', not '$3'"
  echo "   $2: $1 '$got'"
}

# The compiler and flags of this build, so that consumers match it (a sanitizer build's library
# takes its sanitizer runtime from the program).
consumer_cmake_args=(
  -DCMAKE_CXX_COMPILER="$HALVORIN_CXX"
  -DCMAKE_BUILD_TYPE="${HALVORIN_BUILD_TYPE:-Release}"
  -DCMAKE_CXX_FLAGS="${HALVORIN_CXX_FLAGS:-}"
  -DCMAKE_EXE_LINKER_FLAGS="${HALVORIN_EXE_LINKER_FLAGS:-}"
  -DCMAKE_SHARED_LINKER_FLAGS="${HALVORIN_SHARED_LINKER_FLAGS:-}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
)
if [ -n "${HALVORIN_GENERATOR:-}" ]; then consumer_cmake_args+=(-G "$HALVORIN_GENERATOR"); fi
jobs=2

code128_text="Halvorin 1.0 label"
pdf417_text="Seat 14C, gate 3: Halvorin"

# run_consumer PROGRAM NAME: the program draws both symbols, which must read back.
run_consumer() {
  local out="$tmp/out-$2"
  mkdir -p "$out"
  (cd "$out" && "$1" "$code128_text" code128.png "$pdf417_text" pdf417.png) ||
    fail "the $2 consumer failed"
  expect_symbol code128 "$out/code128.png" "$code128_text"
  expect_symbol pdf417 "$out/pdf417.png" "$pdf417_text"
}

step "cmake --install into $prefix"
cmake --install "$HALVORIN_BUILD_DIR" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
for file in bin/halvorin include/halvorin/component/quen_barcode.h; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done
library="$(find "$prefix" -name 'libhalvorin.so.1' | head -n 1)"
font="$(find "$prefix" -name 'CodePDF417.ttf' | head -n 1)"
page="$(find "$prefix" -name 'halvorin.1' | head -n 1)"
pc="$(find "$prefix" -name 'halvorin.pc' | head -n 1)"
for found in library font page pc; do
  [ -n "${!found}" ] || fail "the install has no $found"
  echo "   $found: ${!found#"$prefix/"}"
done
case "$font" in "$prefix"/share/*) ;; *) fail "the font lies outside the prefix's data folder" ;; esac

step "no installed file names the source tree, the build tree or the prefix"
if [ "$sanitized" = ON ]; then
  # Sanitizer instrumentation keeps the source file names of globals and checks in the code.
  echo "   skipped: a sanitizer build carries its source paths in its instrumentation"
else
  source_real="$(cd "$HALVORIN_SOURCE_DIR" && pwd -P)"
  build_real="$(cd "$HALVORIN_BUILD_DIR" && pwd -P)"
  # Each folder with its trailing slash, as a path into it is written.
  if grep -rlF -e "$source_real/" -e "$HALVORIN_SOURCE_DIR/" -e "$build_real/" -e "$prefix" \
      "$prefix" >"$tmp/named"; then
    cat "$tmp/named" >&2
    fail "installed files carry an absolute path of the source, build or install tree"
  fi
  echo "   none of $(find "$prefix" -type f | wc -l) files does"
fi

step "man -l shows every command, option and section"
"$HALVORIN_PYTHON" "$here/check_man_page.py" "$page" "$prefix/bin/halvorin"

step "the documentation"
for doc in README.md CHANGELOG.md; do
  cmp -s "$HALVORIN_SOURCE_DIR/$doc" "$prefix/share/doc/halvorin/$doc" ||
    fail "the install has no share/doc/halvorin/$doc as in the sources"
  echo "   share/doc/halvorin/$doc"
done

step "find_package(Halvorin 1.0 CONFIG)"
cmake -S "$here/consumer" -B "$tmp/find" "${consumer_cmake_args[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/find.log" || { cat "$tmp/find.log"; fail "configure"; }
grep -q "^Halvorin_DIR:PATH=$prefix/" "$tmp/find/CMakeCache.txt" ||
  fail "find_package did not find the package in $prefix: $(grep Halvorin_DIR "$tmp/find/CMakeCache.txt")"
cmake --build "$tmp/find" -j "$jobs" >"$tmp/find-build.log" || { cat "$tmp/find-build.log"; fail "build"; }
run_consumer "$tmp/find/consumer" find_package

step "pkg-config --cflags --libs halvorin"
pkg_config() { PKG_CONFIG_PATH="$(dirname "$pc")" pkg-config "$@" halvorin; }
[ "$(cd "$(pkg_config --variable=prefix)" && pwd -P)" = "$(cd "$prefix" && pwd -P)" ] ||
  fail "halvorin.pc names the prefix $(pkg_config --variable=prefix)"
[ "$(pkg_config --modversion)" = "$(sed -n 's/^Version: //p' "$pc")" ] || fail "pkg-config version"
mkdir -p "$tmp/pc"
# shellcheck disable=SC2046,SC2086  # the flags are lists of words
"$HALVORIN_CXX" -std=c++20 -O1 ${HALVORIN_CXX_FLAGS:-} "$here/consumer/main.cpp" -o "$tmp/pc/consumer" \
  $(pkg_config --cflags --libs) -Wl,-rpath,"$(pkg_config --variable=libdir)" \
  ${HALVORIN_EXE_LINKER_FLAGS:-} || fail "compiling with the flags of pkg-config"
run_consumer "$tmp/pc/consumer" pkg-config

step "the README's example, built through find_package"
mkdir -p "$tmp/readme" "$tmp/readme-run"
"$HALVORIN_PYTHON" "$here/readme_example.py" "$HALVORIN_SOURCE_DIR/README.md" "$tmp/readme"
cmake -S "$tmp/readme" -B "$tmp/readme-build" "${consumer_cmake_args[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/readme.log" || { cat "$tmp/readme.log"; fail "configure"; }
cmake --build "$tmp/readme-build" -j "$jobs" >"$tmp/readme-build.log" ||
  { cat "$tmp/readme-build.log"; cat -n "$tmp/readme/main.cpp"; fail "building the README's example"; }
example="$(find "$tmp/readme-build" -maxdepth 1 -type f -perm -u+x | head -n 1)"
[ -n "$example" ] || fail "the README's CMake code builds no program"
# Its late-bound part creates the class by name: the installed command registers the library.
export HALVORIN_REGISTRY="$tmp/registry"
"$prefix/bin/halvorin" register >/dev/null 2>&1 || fail "halvorin register"
(cd "$tmp/readme-run" && "$example") || fail "the README's example failed"
pngs=("$tmp/readme-run"/*.png)
[ -e "${pngs[0]}" ] || fail "the README's example wrote no PNG"
for png in "${pngs[@]}"; do
  "$HALVORIN_READ_BARCODE" any "$png" >/dev/null || fail "no symbol in $png"
  echo "   $(basename "$png"): a symbol zxing-cpp reads"
done
unset HALVORIN_REGISTRY

step "add_subdirectory() of the source tree"
cmake -S "$here/consumer" -B "$tmp/sub" "${consumer_cmake_args[@]}" \
  -DHALVORIN_SOURCE_DIR="$HALVORIN_SOURCE_DIR" >"$tmp/sub.log" || { cat "$tmp/sub.log"; fail "configure"; }
cmake --build "$tmp/sub" -j "$jobs" >"$tmp/sub-build.log" || { cat "$tmp/sub-build.log"; fail "build"; }
run_consumer "$tmp/sub/consumer" add_subdirectory

step "the prefix moved elsewhere"
mkdir -p "$tmp/elsewhere" "$tmp/home"
mv "$prefix" "$tmp/elsewhere/halvorin"
moved="$tmp/elsewhere/halvorin"
# A fontconfig that knows no font folder: the font can come only from the library's own lookup.
cat >"$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$tmp/fontconfig-cache</cachedir></fontconfig>
EOF
isolated() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
    XDG_CACHE_HOME="$tmp/home/.cache" XDG_DATA_HOME="$tmp/home/.local/share" \
    FONTCONFIG_FILE="$tmp/fonts.conf" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@"
}
isolated "$moved/bin/halvorin" --version || fail "the moved halvorin does not start"
isolated "$moved/bin/halvorin" pdf417 -o "$tmp/moved.png" "$pdf417_text" ||
  fail "the moved halvorin cannot draw PDF417"
expect_symbol pdf417 "$tmp/moved.png" "$pdf417_text"
# The library's modules (PDF and EPS, reading back) from beside the moved library.
isolated "$moved/bin/halvorin" code128 --verify -o "$tmp/moved.pdf" "$code128_text" ||
  fail "the moved halvorin cannot write a verified PDF"
head -c 5 "$tmp/moved.pdf" | grep -q '^%PDF-' || fail "the moved halvorin's PDF is not one"
echo "   $tmp/moved.pdf: a PDF, its symbol verified"
# The Python module, when the build has it: it finds the moved library and font by itself.
module="$(find "$moved" -name 'halvorin.*.so' -path '*-packages/*' | head -n 1)"
if [ -n "$module" ] && [ "$sanitized" = OFF ]; then
  [ -f "$(dirname "$module")/halvorin.pyi" ] || fail "the install has no halvorin.pyi beside $module"
  (cd "$tmp" && isolated env PYTHONPATH="$(dirname "$module")" "$HALVORIN_PYTHON" -c \
    "import halvorin; halvorin.draw('pdf417', '$pdf417_text').save('moved-python.png')") ||
    fail "the moved Python module cannot draw PDF417"
  expect_symbol pdf417 "$tmp/moved-python.png" "$pdf417_text"
elif compgen -G "$HALVORIN_BUILD_DIR/python/halvorin.*.so" >/dev/null; then
  [ -n "$module" ] || fail "the install has no Python module halvorin"
fi
rm "$moved/${font#"$prefix/"}"
if isolated "$moved/bin/halvorin" pdf417 -o "$tmp/no-font.png" "$pdf417_text" 2>"$tmp/no-font.err"; then
  fail "with its font removed, the moved halvorin still drew PDF417: the font came from elsewhere"
fi
echo "   without the moved font: $(cat "$tmp/no-font.err")"
modules="$(dirname "$(find "$moved" -name 'halvorin-documents.so' | head -n 1)")"
[ "$modules" != . ] || fail "the install has no halvorin-documents.so"
rm -r "$modules"
if isolated "$moved/bin/halvorin" code128 -o "$tmp/no-module.pdf" "$code128_text" \
    2>"$tmp/no-module.err"; then
  fail "with its modules removed, the moved halvorin still wrote a PDF: its module came from elsewhere"
fi
echo "   without the moved modules: $(cat "$tmp/no-module.err")"

echo "All packaging checks passed."
