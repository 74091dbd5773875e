#!/usr/bin/env bash
# Installs what is missing, builds the release configuration into build/ and
# runs the game with the options given (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
dvInstallPackages
dvConfigureAndBuild build Release
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/DorvikEngine "$@"
fi
exec xvfb-run -a -s "$dvXvfbArgs" build/DorvikEngine "$@"
