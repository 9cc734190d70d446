#!/usr/bin/env bash
# Sets everything up and starts the program; on first use it creates the
# demonstration database and makes it this user's database.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# LibreOffice Writer opens the contracts; the tests do not need it.
install_missing libreoffice-writer
# The program alone: the tests and the benchmark are the test command's.
build zorva

DEMO_PASSWORD="zorva"
CONF="${XDG_CONFIG_HOME:-$HOME/.config}/vrl/vrl.conf"
stored=""
if [ -f "$CONF" ]; then
  stored=$(sed -n '/^\[DataSection\]/,/^\[/{s/^Path=//p}' "$CONF" | head -n 1)
fi
if [ -z "$stored" ] || { [[ "$stored" != postgres* ]] && [ ! -f "$stored" ]; }; then
  DATA="${XDG_DATA_HOME:-$HOME/.local/share}/zorva"
  mkdir -p "$DATA"
  if [ ! -f "$DATA/DorvelNew.mdb" ]; then
    printf '%s\n' "$DEMO_PASSWORD" | "$BUILD/zorva" --create-database "$DATA/DorvelNew.mdb" --demo
  else
    "$BUILD/zorva" --use-database "$DATA/DorvelNew.mdb"
  fi
  echo "Dados de demonstração: código de acesso 1, senha $DEMO_PASSWORD (outros usuários: códigos 2 a 5, mesma senha)."
fi
exec "$BUILD/zorva"
