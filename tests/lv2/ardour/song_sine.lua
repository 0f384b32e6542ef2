ardour {
  ["type"] = "dsp",
  name = "Song Sine",
  category = "Instrument",
  license = "MIT",
  author = "Torvix tests",
  description = "A 220 Hz sine whose phase is the song position: the same samples at the same song time in every export"
}

function dsp_ioconfig () return { { audio_in = 0, audio_out = 1 } } end

function dsp_init (rate) sample_rate = rate end

function dsp_run (ins, outs, n_samples)
  local position = Session:transport_sample ()
  local out = outs[1]:array ()
  for s = 1, n_samples do
    out[s] = 0.3 * math.sin (2 * math.pi * 220 * (position + s - 1) / sample_rate)
  end
end
