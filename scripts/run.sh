#!/usr/bin/env bash
# Builds the client and starts it on the embedded database of its program folder.
# Any arguments are passed on to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
program=build/kvoro
if [[ ! -f $program/Kvoro.fdb ]]; then
  # A new embedded database is the shipped empty backup, restored.
  gbak -c -user SYSDBA "$program/kvoro289.fbk" "$program/Kvoro.fdb"
fi
if [[ ! -f $program/kvoro.ini ]]; then
  # The first start finds that database registered as the default.
  printf '[ServerCesta]\r\nKvoro=%s\r\n[DefaultDatabase]\r\nCaption=Kvoro\r\n' "$(realpath "$program/Kvoro.fdb")" >"$program/kvoro.ini"
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display found, starting under xvfb-run (nothing will be visible)" >&2
  exec xvfb-run -a "$program/kvoro" "$@"
fi
exec "$program/kvoro" "$@"
