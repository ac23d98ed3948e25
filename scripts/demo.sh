#!/usr/bin/env bash
# The first command: installs what is missing, builds the demo preset (the release build without the
# tests and benchmarks, so none of their packages are needed) and runs the demo host.
# Where a display exists the demo opens its window; otherwise it plays the room session offscreen
# and prints where the screenshot went. Arguments are passed to the demo (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh demo   # the build tools, SDL2 and the font only
cmake --preset demo
cmake --build --preset demo -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  exec build/demo/roompanels-demo --headless --screenshot build/demo/roompanels-demo.png
fi
exec build/demo/roompanels-demo "$@"
