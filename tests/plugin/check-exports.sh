#!/bin/sh
# Passes when the plug-in library exports exactly main and VSTPluginMain.
# usage: check-exports.sh LIBRARY OBJDUMP
set -eu
library=$1
objdump=$2
case "$library" in
  *.dll)
    # The export table's name list: lines of "[ordinal] name" after its header.
    names=$("$objdump" -p "$library" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
      sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p') ;;
  *)
    names=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWwDdBbRr]$/ {print $3}') ;;
esac
names=$(printf '%s\n' $names | sort | tr '\n' ' ')
if [ "$names" != "VSTPluginMain main " ]; then
  echo "exports of $library: $names" >&2
  echo "1 failed: expected exactly main and VSTPluginMain" >&2
  exit 1
fi
echo "exports of $library: $names"
