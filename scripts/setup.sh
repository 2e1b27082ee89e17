#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing. As root it
# uses apt-get; otherwise it says what to install.
set -euo pipefail

# The sanitizer and fuzzer runtimes must match the clang that builds: the one on
# the PATH if there is one, else what the clang package would install.
clang_runtime() {
  local major=""
  if command -v clang >/dev/null; then
    major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n1)
  elif command -v apt-cache >/dev/null; then
    major=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
  fi
  local package="libclang-rt-$major-dev"
  if [ -n "$major" ] && { dpkg-query -W "$package" >/dev/null 2>&1 ||
    apt-cache show "$package" >/dev/null 2>&1; }; then
    echo "$package"
  else
    echo libclang-rt-dev  # follows the distribution's default clang
  fi
}

packages=(cmake ninja-build g++ clang "$(clang_runtime)" libgtest-dev libgmock-dev libncurses-dev tmux bc time
  xterm xvfb xdotool
  libfreetype-dev libpng-dev zlib1g-dev xfonts-shinonome fonts-ipafont-gothic
  xfonts-utils pcf2bdf
  fontconfig pango1.0-tools fonts-noto-cjk xfonts-jisx0213 man-db groff-base bsdextrautils zsh
  dpkg-dev otf2bdf lintian)
# The TrueType and WOFF2 exports, the vertical forms' data, and the programs that check them.
packages+=(libwoff-dev pkg-config opentype-sanitizer python3-fonttools python3-brotli
  libharfbuzz-bin unicode-data chromium)
# The LibreOffice test that .ci/run runs: a document with the installed family, as a PDF.
packages+=(libreoffice-writer-nogui poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Please install these packages first: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
