#!/bin/sh
# Passes when torvix-shot takes the same picture of the editor through the
# VST 2 library and through the CLAP module, for a program other than the
# start one, and refuses a program the CLAP module does not have.
# usage: shot-both-formats.sh TORVIX_SHOT VST2_LIBRARY CLAP_MODULE
set -eu
shot=$1
vst2=$2
clap=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$shot" --plugin "$vst2" --program 2 "$dir/vst2.png"
"$shot" --plugin "$clap" --program 2 "$dir/clap.png"
if ! cmp -s "$dir/vst2.png" "$dir/clap.png"; then
  echo "the two formats' editors look different" >&2
  exit 1
fi
if "$shot" --plugin "$clap" --program 8 "$dir/none.png" 2>/dev/null; then
  echo "program 8 was taken" >&2
  exit 1
fi
echo "same picture through both formats"
