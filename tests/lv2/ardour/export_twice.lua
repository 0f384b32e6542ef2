-- Run by ardour7-lua: loads the session at DIR/NAME and exports its first
-- two seconds twice, one take after the other in the one process, as
-- 32-bit float WAV files take1.wav and take2.wav in OUT.
local dir, name, out = arg[1], arg[2], arg[3]
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:start(false) == 0, "no audio engine")
assert(load_session(dir, name), "no session")
for take = 1, 2 do
  local export = Session:simple_export()
  assert(export:set_preset("6d1f4c2e-7a55-4d41-9d3a-0c7d2a6f1e01"), "no float preset")
  export:set_folder(out)
  export:set_name("take" .. take)
  export:set_range(0, 2 * 44100)
  assert(export:run_export(), "take " .. take .. " failed")
end
close_session()
