#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test, fuzz, screenshot and package.
# xdg-mime answers by the shared-mime-info database only with libfile-mimeinfo-perl.
# Packages already present are skipped, so a warm machine pays only for the check.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6 qt6-qpa-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-tools
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libtiff-dev liblz4-dev
  libsdl2-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool imagemagick fonts-dejavu-core
  shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl
  dpkg-dev lintian
  # tools/measure_window.py: the accessibility bus, X from Python, the tools it compares with
  dbus-daemon at-spi2-core python3-pyatspi python3-xlib taskwarrior todotxt-cli
  # tests/sync: two Syncthing instances share a list
  python3 syncthing
  # iCalendar files: libical reads and writes them; python3-icalendar checks our export
  libical-dev python3-icalendar
  # What a developer's desktop has: the media tests must pass with every plugin it brings
  dbus ffmpeg vorbis-tools weston qt6-wayland libpipewire-0.3-0 pipewire gstreamer1.0-pipewire
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
