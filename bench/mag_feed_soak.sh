#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak of the mag feed timer's real one-second tick (takes real time, so it is
# neither a unit test nor part of a quick benchmark run).
#
#   bench/mag_feed_soak.sh [BUILD_DIR] [short|long] [program options...]
#
# short (the default): position 1 up to its first alarm, 29 ticks, about 30 s.
# long: position 1 with repeat for 21 alarms, 629 ticks, about ten and a half
# minutes. Prints each tick's distance from its grid point, the alarms and the
# worst drift; exits 1 when the drift is over the tolerance (10 ms unless
# --tolerance-ms says otherwise).
set -euo pipefail
build=${1:-build}
shift || true
mode=${1:-short}
case "$mode" in
short) shift || true; set -- --alarms 1 "$@" ;;
long) shift; set -- --alarms 21 "$@" ;;
*) ;;
esac
program="$build/bench/mag_feed_soak"
if [ ! -x "$program" ]; then
    echo "mag_feed_soak.sh: no $program; build it first (cmake --build $build --target mag_feed_soak)" >&2
    exit 1
fi
exec "$program" "$@"
