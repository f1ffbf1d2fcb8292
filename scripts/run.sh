#!/usr/bin/env bash
# Builds the client and starts it on the embedded database of its program folder.
# With --demo it starts instead on build/kvoro/Demo.fdb, made anew with the sample data of a
# transport firm, registered as the default "Demo" and logged in as SYSDBA.
# Any other arguments are passed on to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=false
if [[ ${1:-} == --demo ]]; then
  demo=true
  shift
fi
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
if $demo; then
  # Every demo starts from the same data: the shipped backup, restored, and the sample data.
  database=$(realpath -m "$program/Demo.fdb")
  rm -f "$database"
  gbak -c -user SYSDBA "$program/kvoro289.fbk" "$database"
  build/bench/kvoro-demo-data "$database" --register "$program/kvoro.ini" Demo
  set -- USYSDBA "C$database" AUTOLOGON "$@"
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display found, starting under xvfb-run (nothing will be visible)" >&2
  exec xvfb-run -a "$program/kvoro" "$@"
fi
exec "$program/kvoro" "$@"
