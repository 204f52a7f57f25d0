#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows version into build-win32/: knoddel.exe (32-bit, static), its
# data tree data/ and, with --package, knoddel-win32.zip. Installs what is missing:
# Debian's mingw-w64 cross compiler and wine (32-bit) for the tests, without their
# recommendations (those would swap out the sound libraries the Linux build uses).
# The pictures and sounds come from the Linux build in build/, built first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-mingw-w64-i686-posix wine wine32:i386 fonts-wine)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  if ! dpkg --print-foreign-architectures | grep -qx i386; then "${sudo_cmd[@]}" dpkg --add-architecture i386; fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f build/data/icon.ico ]; then
  # The generator runs on this machine: the Linux build draws the data first.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target knoddel_data --parallel
fi
cmake --build build --target knoddel_data --parallel >/dev/null

win32_args=(-G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release
  "-DKNODDEL_HOST_DATA=$PWD/build/data")
if [ -n "${CI:-}" ]; then win32_args+=(-DKNODDEL_WERROR=ON); fi
cmake -S . -B build-win32 "${win32_args[@]}" >/dev/null
cmake --build build-win32 --parallel
if [ "${1:-}" = --package ]; then cmake --build build-win32 --target package; fi
