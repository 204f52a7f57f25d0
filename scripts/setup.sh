#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into build/. Sourced by ./play and ./check.
set -euo pipefail

packages=(g++ clang pkg-config cmake ninja-build
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libcairo2-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev
  xvfb xdotool xauth x11-apps libx11-dev x11-utils time libclang-rt-14-dev
  libmicrohttpd-dev libsqlite3-dev libpq-dev slowhttptest apache2-utils
  dpkg-dev fakeroot desktop-file-utils appstream)
# The site's page test looks at the pages in a real browser; its recommends are a
# desktop's worth of services that a headless run does not need. The package check
# builds the packages with debhelper, runs lintian, reads the copyright files with
# python3-debian and verifies the site's systemd unit; the site's tests start a
# PostgreSQL server of their own. None of them needs its recommends.
lean_packages=(chromium debhelper lintian python3-debian systemd postgresql)

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${lean_packages[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_lean[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missing_lean[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
  fi
  if [ ${#missing_lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
  fi
fi

build_dir=${KNODDEL_BUILD_DIR:-build}
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${CI:-}" ]; then cmake_args+=(-DKNODDEL_WERROR=ON); fi
cmake -S . -B "$build_dir" "${cmake_args[@]}" ${KNODDEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel
