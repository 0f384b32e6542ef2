-- Run by ardour7-lua: a new session at DIR/NAME with one stereo track whose
-- sine generator (song_sine.lua, installed where Ardour finds scripts)
-- feeds, when a preset label is given, the plug-in TYPE:ID (LV2:URI, or
-- LXVST:NAME for the VST 2 library) with that preset loaded; a range over the
-- first two seconds; then saved. Prints the plug-in's parameter values as
-- Ardour holds them, one "value INDEX VALUE" line each. Further arguments
-- INDEX=VALUE set control inputs after the preset.
local dir, name, plugin_id, preset = arg[1], arg[2], arg[3], arg[4]
local kind, uri = string.match(plugin_id, "^(%w+):(.+)$")
assert(kind and ARDOUR.PluginType[kind], "not TYPE:ID: " .. plugin_id)
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:start(false) == 0, "no audio engine")
assert(create_session(dir, name, 44100), "no session")
local track = Session:new_audio_track(2, 2, nil, 1, "Torvix", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
assert(track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(Session, "Song Sine"), 0, nil, true) == 0)
if preset then
  local processor = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType[kind], "")
  assert(not processor:isnil(), "no plug-in " .. uri)
  assert(track:add_processor_by_index(processor, 1, nil, true) == 0)
  local insert = processor:to_insert()
  local plugin = insert:plugin(0)
  assert(plugin:load_preset(plugin:preset_by_label(preset)), "no preset " .. preset)
  for k = 5, #arg do
    local index, value = string.match(arg[k], "^(%d+)=(.+)$")
    assert(index, "not INDEX=VALUE: " .. arg[k])
    assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, tonumber(index), tonumber(value)), "cannot set " .. arg[k])
  end
  -- Ardour numbers the control inputs from 0; past the last it says not ok.
  for i = 0, plugin:parameter_count() - 1 do
    local value, refs = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i)
    if refs[3] then print(string.format("value %d %.9g", i, value)) end
  end
end
-- The generator's signal reaches the master bus as it leaves the track.
track:panner_shell():set_bypassed(true)
Session:locations():add_range(Temporal.timepos_t(0), Temporal.timepos_t(2 * 44100))
Session:save_state("", false, false, false, false, false)
close_session()
