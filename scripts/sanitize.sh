#!/usr/bin/env bash
# Builds the core tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own (build-asan) and runs them: the randomised
# bad-input test, the other quick tests of the shared code and stores, and
# the crash and two-workstation tests, which run every write path.
# Not part of the normal test command: the instrumented build takes long.
#   bash scripts/sanitize.sh            SQLite
#   ZORVA_TEST_ENGINE=pg ... (after sourcing the PostgreSQL settings) for the server
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ZORVA_ASAN_BUILD_DIR:-$ROOT/build-asan}"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
TESTS=(tst_badinput tst_dates tst_formats tst_extenso tst_reportengine tst_recordset tst_schema
       tst_maintenance tst_clientestore tst_imovelstore tst_locacaostore tst_pagamentostore
       tst_crashsafety tst_soak)

# Little optimisation: the instrumented build compiles faster and its reports
# point at the exact line.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j"${ZORVA_JOBS:-2}" --target "${TESTS[@]}"

# Leaks are not checked: Qt and the font and SQL plugins keep one-time
# allocations to the end of the process.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${TESTS[@]}"; do
  if "$BUILD/tests/$t" -silent >"$BUILD/$t.log" 2>&1; then
    echo "ok      $t"
  else
    echo "FALHOU  $t (veja $BUILD/$t.log)"
    status=1
  fi
done
exit $status
