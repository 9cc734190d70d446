# Sourced by test.sh: starts the machine's PostgreSQL (installing it when
# missing and when we may) and exports ZORVA_TEST_PG for the tests that run
# on it too. Any failure leaves ZORVA_TEST_PG unset: those tests then skip.
pg_test_server() {
  [ -n "${ZORVA_TEST_PG:-}" ] && return 0
  [ "$(id -u)" -eq 0 ] || return 0
  if ! command -v pg_ctlcluster >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql >/dev/null 2>&1 || return 0
  fi
  local ver
  ver=$(ls /etc/postgresql 2>/dev/null | sort -V | tail -n 1)
  [ -n "$ver" ] || return 0
  pg_ctlcluster "$ver" main start >/dev/null 2>&1 || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    su postgres -c "psql -qAtc 'select 1'" >/dev/null 2>&1 && break
    sleep 1
  done
  local pw
  pw=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  su postgres -c "psql -qc \"DO \\\$\\\$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname='zorva_test') THEN CREATE ROLE zorva_test LOGIN CREATEDB; END IF; END\\\$\\\$\"" >/dev/null 2>&1 || return 0
  su postgres -c "psql -qc \"ALTER ROLE zorva_test PASSWORD '$pw'\"" >/dev/null 2>&1 || return 0
  PGPASSFILE="$(mktemp)"
  echo "localhost:*:*:zorva_test:$pw" > "$PGPASSFILE"
  chmod 600 "$PGPASSFILE"
  export PGPASSFILE
  export ZORVA_TEST_PG="postgresql://zorva_test@localhost"
}
