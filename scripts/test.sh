#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
source "$ROOT/scripts/pg-test-server.sh"
pg_test_server || true
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 900
