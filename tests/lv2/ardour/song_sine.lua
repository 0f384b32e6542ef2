ardour {
  ["type"] = "dsp",
  name = "Song Sine",
  category = "Instrument",
  license = "MIT",
  author = "Torvix tests",
  description = "A 220 Hz sine whose phase is the song position: the same samples at the same song time in every export"
}

-- The track's channels in, each overwritten in place: with no inputs (one
-- output or two) on a stereo track, Ardour 7 corrupts its heap now and then
-- as an export starts.
function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end

function dsp_init (rate) sample_rate = rate end

function dsp_run (ins, outs, n_samples)
  local position = Session:transport_sample ()
  for c = 1, #outs do
    local out = outs[c]:array ()
    for s = 1, n_samples do
      out[s] = 0.3 * math.sin (2 * math.pi * 220 * (position + s - 1) / sample_rate)
    end
  end
end
