#!/usr/bin/env bash
# Installs everything needed to build and test Kvoro on Debian 12.
# Safe to run repeatedly: when every package is present it does not touch apt at all.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  firebird3.0-server-core firebird3.0-utils firebird-dev firebird3.0-server
  libxlsxwriter-dev zlib1g-dev unzip  # xlsxwriter's link line names -lz but its package does not pull it in
  xvfb xauth openbox libxtst-dev  # the keyboard-focus test runs real windows under a window manager
  poppler-utils fonts-dejavu-core  # report tests read PDFs back; a font with Czech letters
  qt6-translations-l10n  # Qt's own Czech texts (file dialogs, standard buttons)
  qt6-charts-dev qt6-svg-dev  # the costs module's bar charts, saved as SVG
  libqrencode-dev  # the QR payment code on printed invoices
  zbar-tools  # report tests read QR codes back from the rendered pages
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
  exit 0
fi

if ((EUID != 0)); then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root to install them" >&2
  exit 1
fi

server_was_running=false
pidof -q firebird && server_was_running=true

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

# Builds and most tests use the embedded engine, and the tests that need a
# server start their own on loopback; a system server started by the install
# would only hold the default port and the lock files, so leave none behind.
if ! $server_was_running && pidof -q firebird; then
  if [[ -d /run/systemd/system ]]; then
    systemctl stop firebird3.0.service || true
  elif [[ -x /etc/init.d/firebird3.0 ]]; then
    /etc/init.d/firebird3.0 stop >/dev/null || true
  fi
fi

echo "install-deps: done"
