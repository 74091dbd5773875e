#!/usr/bin/env bash
# Does the same set-up as run.sh, builds the test configuration (AddressSanitizer
# and UndefinedBehaviorSanitizer) into build-test/ and runs every test under one
# virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
dvInstallPackages
dvConfigureAndBuild build-test Test
# The threaded code (the job system, the audio and video writer threads, and a
# short city run with the pedestrian job on a worker) also runs under
# ThreadSanitizer, in a build of its own.
dvConfigureAndBuild build-tsan Tsan dv_tsan_tests
jobs=$(dvJobs)
status=0
xvfb-run -a -s "$dvXvfbArgs" \
  ctest --test-dir build-test --output-on-failure -j "$jobs" || status=$?
ctest --test-dir build-tsan --output-on-failure -j "$jobs" || status=$?
exit $status
