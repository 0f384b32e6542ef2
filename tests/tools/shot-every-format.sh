#!/bin/sh
# Passes when torvix-shot takes the same picture of the editor through the
# VST 2 library, the CLAP module and the VST 3 bundle, for a program other
# than the start one, and refuses a program the others do not have.
# usage: shot-every-format.sh TORVIX_SHOT VST2_LIBRARY CLAP_MODULE VST3_BUNDLE
set -eu
shot=$1
vst2=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$shot" --plugin "$vst2" --program 2 "$dir/vst2.png"
for other in "$3" "$4"; do
  "$shot" --plugin "$other" --program 2 "$dir/other.png"
  if ! cmp -s "$dir/vst2.png" "$dir/other.png"; then
    echo "the editor through $other looks different from the VST 2 build's" >&2
    exit 1
  fi
  if "$shot" --plugin "$other" --program 8 "$dir/none.png" 2>/dev/null; then
    echo "program 8 was taken by $other" >&2
    exit 1
  fi
done
echo "same picture through every format"
