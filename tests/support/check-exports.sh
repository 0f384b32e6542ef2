#!/bin/sh
# Passes when a plug-in library exports exactly its entry points: main and
# VSTPluginMain, or the names given.
# usage: check-exports.sh LIBRARY OBJDUMP [NAME...]
set -eu
library=$1
objdump=$2
shift 2
expected=$(printf '%s\n' "${@:-main VSTPluginMain}" | tr ' ' '\n' | sort | tr '\n' ' ')
if [ "$(head -c 2 "$library")" = "MZ" ]; then
  # A Windows DLL, whatever its suffix (a .clap is one): the export table's
  # name list, lines of "[ordinal] name" after its header.
  names=$("$objdump" -p "$library" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p')
else
  names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWwDdBbRr]$/ {print $3}')
fi
names=$(printf '%s\n' $names | sort | tr '\n' ' ')
if [ "$names" != "$expected" ]; then
  echo "exports of $library: $names" >&2
  echo "1 failed: expected exactly $expected" >&2
  exit 1
fi
echo "exports of $library: $names"
