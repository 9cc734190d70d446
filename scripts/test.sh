#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
source "$ROOT/scripts/pg-test-server.sh"
if ! pg_test_server; then
  if [ "${CI:-}" = true ] || [ "${ZORVA_REQUIRE_PG:-}" = 1 ]; then
    echo "PostgreSQL não pôde ser iniciado: os testes em PostgreSQL não podem ser pulados na integração contínua." >&2
    exit 1
  fi
  echo "Aviso: PostgreSQL indisponível; os testes em PostgreSQL serão pulados." >&2
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 900
