#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian).
# Usage: deps.sh [EXTRA-PACKAGE ...]: the extra packages are installed too.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev tmux
  # PDF output: pango, fonts through fontconfig, the URW base fonts;
  # fontconfig's fallback for the characters they lack: DejaVu (Greek,
  # Cyrillic and most other alphabets) and WenQuanYi Micro Hei (CJK);
  # HarfBuzz's subsetter for the embedded fonts, zlib for the streams; cairo
  # for the preview's pictures; libqpdf reads the PDFs back in the tests
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-urw-base35
  fonts-dejavu-core fonts-wqy-microhei libharfbuzz-dev zlib1g-dev libqpdf-dev
  # pictures in the preview on sixel terminals
  libsixel-dev
  # CUPS destinations; a test's own CUPS server; PDF text for the tests
  libcups2-dev cups-daemon cups-client cups-filters poppler-utils
  # a decimal-comma locale a test builds for itself
  locales
  # a driverless IPP Everywhere printer for the tests, and the D-Bus bus and
  # DNS-SD daemon it needs
  cups-ipp-utils dbus-daemon avahi-daemon
  "$@"
)
need=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi
