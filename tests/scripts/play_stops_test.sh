#!/usr/bin/env bash
# scripts/play stopped by SIGTERM or SIGHUP stops the game and the server with it, and leaves the
# server's log in the user's data folder. Plays an existing build (PILLAR_BUILD) with SDL's dummy
# video and audio drivers, so no display is needed.
#   tests/scripts/play_stops_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The children of process $1, as "pid name" lines.
children() {
  local stat pid comm state ppid rest
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid rest 2>/dev/null <"$stat" || continue
    [ "$ppid" = "$1" ] && echo "$pid ${comm//[()]/}"
  done
  return 0
}

for signal in TERM HUP; do
  home="$tmp/$signal"
  XDG_DATA_HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PILLAR_BUILD="$build" \
    "$root/scripts/play" --no-vsync --fps 20 >"$tmp/$signal.out" 2>&1 &
  play=$!
  game="" server=""
  for _ in $(seq 1 100); do
    game="$(children "$play" | awk '$2 == "pillarclimb" {print $1}')"
    server="$(children "$play" | awk '$2 ~ /^pillarclimb-se/ {print $1}')"
    [ -n "$game" ] && [ -n "$server" ] && break
    sleep 0.1
  done
  if [ -z "$game" ] || [ -z "$server" ]; then
    cat "$tmp/$signal.out" >&2
    echo "FAIL: scripts/play did not start the game and the server" >&2
    kill "$play" 2>/dev/null || true
    exit 1
  fi
  sleep 0.5 # the game's first frames
  kill "-$signal" "$play"
  status=0
  wait "$play" || status=$?
  for pid in $game $server; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: SIG$signal to scripts/play left process $pid running" >&2
      kill "$pid" 2>/dev/null || true
      exit 1
    fi
  done
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || { echo "FAIL: scripts/play exited with $status after SIG$signal, not $expected" >&2; exit 1; }
  grep -q "listening on http://127.0.0.1:" "$home/pillarclimb/server.log" ||
    { echo "FAIL: no server log in $home/pillarclimb/server.log" >&2; exit 1; }
  echo "SIG$signal: scripts/play ($status), the game and the server stopped; the log is in $home/pillarclimb"
done
