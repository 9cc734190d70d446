#!/usr/bin/env bash
# Takes the README's picture again: the main window on a fresh demonstration
# database, logged in, with the properties-to-rent list open, under a
# virtual X server. Writes docs/screenshot.png.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing xvfb xdotool imagemagick
build

OUT="${1:-$ROOT/docs/screenshot.png}"
mkdir -p "$(dirname "$OUT")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/.config" XDG_DATA_HOME="$WORK/.local/share"
mkdir -p "$XDG_CONFIG_HOME/vrl"
printf '%s\n' zorva | "$BUILD/zorva" --create-database "$WORK/DorvelNew.mdb" --demo >/dev/null
# A word processor is already known, so the first start asks nothing.
word="$(command -v libreoffice || command -v soffice || echo /bin/true)"
printf '[PathWinWord]\nPath=%s\n' "$word" >> "$XDG_CONFIG_HOME/vrl/vrl.conf"

take() {
  export DISPLAY
  "$BUILD/zorva" &
  local pid=$!
  # The login window: code, Tab (confirms it), password, Enter.
  xdotool search --sync --name "ZORVA" >/dev/null 2>&1
  sleep 4
  xdotool type --delay 80 "1"; xdotool key Tab; sleep 0.5
  xdotool type --delay 80 "zorva"; xdotool key Return
  sleep 3
  # No window manager here: give the main window the screen and the keyboard.
  local win
  win=$(xdotool search --onlyvisible --name "ZORVA" | tail -n 1)
  xdotool windowmove "$win" 0 0 windowsize "$win" 1280 800 windowfocus --sync "$win"
  sleep 1
  xdotool key F8   # Consultas > Imóveis p/ Locar
  sleep 3
  import -window root "$OUT"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# xvfb-run runs under sh, which does not pass exported functions on.
export BUILD OUT
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "$(declare -f take); take"
echo "Imagem gravada em $OUT"
