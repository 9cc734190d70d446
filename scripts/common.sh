# Shared by run.sh and test.sh: install what a fresh Debian machine lacks, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ZORVA_BUILD_DIR:-$ROOT/build}"
# Compiler cache shared between checkouts of the project on this machine.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

PACKAGES=(build-essential cmake ninja-build pkg-config ccache
          qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
          libsodium-dev libsqlite3-dev libpq-dev libgl-dev fonts-liberation
          libqt6svg6 qt6-translations-l10n
          sqlite3 openssl xvfb cups printer-driver-cups-pdf
          libqrencode-dev zbar-tools poppler-utils
          libcurl4-openssl-dev qtkeychain-qt6-dev python3-aiosmtpd
          qt6-charts-dev libxlsxwriter-dev python3-openpyxl)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Instalando: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# build [TARGET...]: everything, or only the targets named.
build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$BUILD" -j"$(nproc)" --target "$@"
  else
    cmake --build "$BUILD" -j"$(nproc)"
  fi
}
