#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test every target.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libbenchmark-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine32:i386 wine64
  xvfb xauth x11-apps imagemagick
  libx11-dev libxcb1-dev libxtst-dev libxres-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libpng-dev libsndfile1-dev sox libsox-fmt-all
  clang libclang-rt-14-dev
  locales
  libxsimd-dev
  lv2-dev liblilv-dev lilv-utils sordi jalv jackd2 ardour
  calf-plugins
)

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # JACK runs only as the tests' dummy server: no realtime limits, no prompt.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
elif [ "${need_update:-0}" = 1 ]; then
  $sudo apt-get update -qq
fi

# A locale with a comma as its decimal separator: the value texts keep their
# point whatever locale a host switches to, and follow the user's regional
# setting when the environment names this one. Generated only when missing.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "setup: generating the de_DE.UTF-8 locale" >&2
  $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
