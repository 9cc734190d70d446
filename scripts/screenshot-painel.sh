#!/usr/bin/env bash
# Takes the README's picture of the panel: a fresh demonstration database
# whose first user opens the panel at login, under a virtual X server.
# Writes docs/painel.png.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing xvfb xdotool imagemagick
build zorva

OUT="${1:-$ROOT/docs/painel.png}"
mkdir -p "$(dirname "$OUT")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK" XDG_CONFIG_HOME="$WORK/.config" XDG_DATA_HOME="$WORK/.local/share"
mkdir -p "$XDG_CONFIG_HOME/vrl"
printf '%s\n' zorva | "$BUILD/zorva" --create-database "$WORK/DorvelNew.mdb" --demo >/dev/null
# User 1 chose to open the panel at login (the panel's "Abrir ao entrar").
sqlite3 "$WORK/DorvelNew.mdb" "INSERT INTO CONFIGURACAO (de_Chave, de_Valor) VALUES ('painel.abrir_ao_entrar.1', '1')"
word="$(command -v libreoffice || command -v soffice || echo /bin/true)"
printf '[PathWinWord]\nPath=%s\n' "$word" >> "$XDG_CONFIG_HOME/vrl/vrl.conf"

take() {
  export DISPLAY
  "$BUILD/zorva" &
  local pid=$!
  xdotool search --sync --name "ZORVA" >/dev/null 2>&1
  sleep 4
  xdotool type --delay 80 "1"; xdotool key Tab; sleep 0.5
  xdotool type --delay 80 "zorva"; xdotool key Return
  sleep 3
  local win
  win=$(xdotool search --onlyvisible --name "ZORVA" | tail -n 1)
  xdotool windowmove "$win" 0 0 windowsize "$win" 1280 900 windowfocus --sync "$win"
  sleep 4
  import -window root "$OUT"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
export BUILD OUT
xvfb-run -a -s "-screen 0 1280x900x24" bash -c "$(declare -f take); take"
echo "Imagem gravada em $OUT"
