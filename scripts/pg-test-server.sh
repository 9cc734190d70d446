# Sourced by test.sh: starts the machine's PostgreSQL (installing it when
# missing and when we may) and exports ZORVA_TEST_PG, with the port of the
# cluster it started, for the tests that run on it too. Returns non-zero when
# no server could be reached; ZORVA_TEST_PG is then left unset.
pg_test_server() {
  if [ -n "${ZORVA_TEST_PG:-}" ]; then
    export ZORVA_TEST_PG_REQUIRED=1
    return 0
  fi
  [ "$(id -u)" -eq 0 ] || return 1
  if ! command -v pg_ctlcluster >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql >/dev/null 2>&1 || return 1
  fi
  local ver
  ver=$(ls /etc/postgresql 2>/dev/null | sort -V | tail -n 1)
  [ -n "$ver" ] || return 1
  pg_ctlcluster "$ver" main start >/dev/null 2>&1 || true
  # Another server may already hold 5432: the cluster then listens elsewhere.
  local port
  port=$(pg_lsclusters -h 2>/dev/null | awk -v v="$ver" '$1==v && $2=="main" {print $3}')
  [ -n "$port" ] || port=5432
  local up=0
  for _ in $(seq 1 20); do
    if su postgres -c "psql -p $port -qAtc 'select 1'" >/dev/null 2>&1; then up=1; break; fi
    sleep 1
  done
  [ "$up" = 1 ] || return 1
  local pw
  pw=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  su postgres -c "psql -p $port -qc \"DO \\\$\\\$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname='zorva_test') THEN CREATE ROLE zorva_test LOGIN CREATEDB; END IF; END\\\$\\\$\"" >/dev/null 2>&1 || return 1
  su postgres -c "psql -p $port -qc \"ALTER ROLE zorva_test PASSWORD '$pw'\"" >/dev/null 2>&1 || return 1
  PGPASSFILE="$(mktemp)"
  echo "localhost:$port:*:zorva_test:$pw" > "$PGPASSFILE"
  chmod 600 "$PGPASSFILE"
  export PGPASSFILE
  export ZORVA_TEST_PG="postgresql://zorva_test@localhost:$port"
  # From here on a PostgreSQL test that cannot reach its server fails.
  export ZORVA_TEST_PG_REQUIRED=1
}
