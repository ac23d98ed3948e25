#!/usr/bin/env bash
# The first command: installs what is missing, builds the release preset and runs the demo host.
# Where a display exists the demo opens its window; otherwise it plays the room session offscreen
# and prints where the screenshot went. Arguments are passed to the demo (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  exec build/release/roompanels-demo --headless --screenshot build/release/roompanels-demo.png
fi
exec build/release/roompanels-demo "$@"
