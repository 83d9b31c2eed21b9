#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build ccache pkg-config libwxgtk3.2-dev
          libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
          libgtk-3-dev libx11-dev libxtst-dev
          xvfb xauth openbox python3-pyftpdlib iproute2 fonts-noto-cjk locales
          at-spi2-core dbus-daemon dbus-bin python3-pyatspi gir1.2-atspi-2.0
          orca speech-dispatcher
          clang libclang-rt-14-dev clang-format
          poppler-utils gnome-themes-extra
          librsvg2-bin dpkg-dev desktop-file-utils appstream shared-mime-info xdg-utils
          libfile-mimeinfo-perl lintian acl)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
