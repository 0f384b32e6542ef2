# Sourced: gives the caller an X display (a private Xvfb when none is set) and
# a project-local Wine prefix, and cleans both up on exit.
if [ -z "${DISPLAY:-}" ]; then
  # The server picks a free display number itself and writes it to the file
  # once it accepts connections: two test runs starting at the same moment
  # never share one. -noreset: without it the server starts over whenever its
  # last client leaves, and refuses the connections that arrive meanwhile.
  # The screen holds the editor's largest size (716 x 780) where the test
  # host puts its window: X11 shows no part of a window beyond the screen.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
  rm -f "$display_file"
fi
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wineprefix}"
export WINEDEBUG=-all
# No prompts for Wine's optional runtimes: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
fi
