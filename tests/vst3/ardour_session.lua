-- Run by ardour7-lua: a new session at DIR/NAME with one stereo track whose
-- sine generator feeds, when a program name is given, the VST 3 plug-in
-- with that program of its program list loaded; a range over the first two
-- seconds; then saved. Prints the entry Ardour offers for each further name
-- given as "program URI NAME" (looked up, not loaded).
local dir, name, program = arg[1], arg[2], arg[3]
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:start(false) == 0, "no audio engine")
assert(create_session(dir, name, 44100), "no session")
local track = Session:new_audio_track(2, 2, nil, 1, "Torvix", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
assert(track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(Session, "SinGen"), 0, nil, true) == 0)
if program then
  local processor = ARDOUR.LuaAPI.new_plugin(Session, "Torvix", ARDOUR.PluginType.VST3, "")
  assert(not processor:isnil(), "no VST 3 plug-in Torvix")
  assert(track:add_processor_by_index(processor, 1, nil, true) == 0)
  local insert = processor:to_insert()
  local plugin = insert:plugin(0)
  for i = 4, #arg do
    local listed = plugin:preset_by_label(arg[i])
    if listed then print(string.format("program %s %s", listed.uri, listed.label)) end
  end
  local preset = plugin:preset_by_label(program)
  assert(preset, "no program " .. program)
  assert(plugin:load_preset(preset), "program " .. program .. " not loaded")
end
-- The generator's signal reaches the master bus as it leaves the track.
track:panner_shell():set_bypassed(true)
Session:locations():add_range(Temporal.timepos_t(0), Temporal.timepos_t(2 * 44100))
Session:save_state("", false, false, false, false, false)
close_session()
