#!/usr/bin/env bash
# The main job without a host: renders the built-in test signal through each
# of the plug-in's programs into out/, one file per program named after it,
# and draws a spectrogram of each, with one of the unprocessed input beside.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target torvix torvix-render
render=build/linux/torvix-render

mkdir -p out

# The plug-in's left and right outputs are the same, so one channel shows
# everything; the input is drawn as the mono sum the plug-in processes.
# sox reads float samples above full scale as full scale: the programs that
# ring louder than that show the clipping in their pictures, not in their
# files.
spectrogram() {  # WAV TITLE
  sox -V1 "$1" -n remix - spectrogram -x 1200 -y 513 -t "$2" -c "torvix-render" -o "${1%.wav}.png"
}

"$render" --write-default-input out/input.wav
spectrogram out/input.wav "Built-in test signal, unprocessed"

# Program numbers and names come from the plug-in itself.
count=0
while IFS=$'\t' read -r kind index name; do
  [ "$kind" = program ] || continue
  file=$(printf 'out/%02d-%s.wav' "$index" "${name//[^A-Za-z0-9._-]/_}")
  "$render" --program "$index" -o "$file"
  spectrogram "$file" "Torvix program $index \"$name\", built-in test signal"
  echo "$file  ${file%.wav}.png"
  count=$((count + 1))
done < <("$render" --list)

# One program two ways, the sweeps running free and following the tempo of a
# song played from its start at 120 BPM (Sweep Sync, parameter 25, at Tempo):
# both phase speeds at 0.45 are 0.61 Hz free and a dotted quarter note, 0.75 s,
# in Tempo. The README shows the two pictures (docs/sweep-*.png).
for mode in free:0 tempo:1; do
  file="out/sweep-${mode%%:*}.wav"
  "$render" --program 1 --set 8=0.45 --set 9=0.45 --set "25=${mode##*:}" --song-start 0 --tempo 120 -o "$file"
  spectrogram "$file" "Torvix program 1 \"MadPhas\", phase speeds 0.45, Sweep Sync ${mode%%:*}, 120 BPM"
  echo "$file  ${file%.wav}.png"
done

echo "Rendered the built-in signal (out/input.wav, out/input.png) through $count programs into $(pwd)/out"
