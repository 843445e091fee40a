#!/bin/bash
# Runs a command (the core and command-line tests, a benchmark) with a throwaway PostgreSQL
# server that this script starts on 127.0.0.1 and removes when the command ends, however it
# ends. The command finds the server in ROSTIVAL_TEST_PG_HOST, _PORT, _USER and _PASSWORD.
#   tests/with-postgres.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: tests/with-postgres.sh COMMAND [ARGUMENTS...]" >&2
  exit 2
fi

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$PGBIN" ]; then
  echo "PostgreSQL server programs are missing (Debian package postgresql)." >&2
  exit 1
fi
WORK=$(mktemp -d /tmp/rostival-pg.XXXXXX)
PORT=$(( 20000 + RANDOM % 20000 ))
PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')

# The server refuses to run as root: it runs as the postgres account the package made.
as_server() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
stop() {
  as_server "$PGBIN/pg_ctl" -D "$WORK/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap stop EXIT
if [ "$(id -u)" = 0 ]; then chown postgres "$WORK"; fi
printf '%s\n' "$PASSWORD" > "$WORK/pw"
if [ "$(id -u)" = 0 ]; then chown postgres "$WORK/pw"; fi

as_server "$PGBIN/initdb" -D "$WORK/data" -U rostival --auth=scram-sha-256 --pwfile="$WORK/pw" \
  -E UTF8 --locale=C.UTF-8 >/dev/null
# A test server: no durability needed, many short connections.
as_server "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w \
  -o "-p $PORT -k $WORK -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
  start >/dev/null

export ROSTIVAL_TEST_PG_HOST=127.0.0.1
export ROSTIVAL_TEST_PG_PORT=$PORT
export ROSTIVAL_TEST_PG_USER=rostival
export ROSTIVAL_TEST_PG_PASSWORD=$PASSWORD
echo "== PostgreSQL test server on 127.0.0.1:$PORT"
"$@"
