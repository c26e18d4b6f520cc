#!/usr/bin/env bash
# Installs every Debian package Busline needs to build, test and play.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format clang-tidy python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libglm-dev
  libgl-dev libegl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core libtinygltf-dev openssl
  clang libclang-rt-14-dev ccache
  lintian desktop-file-utils appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
