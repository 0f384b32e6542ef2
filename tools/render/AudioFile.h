// Audio files in and out, through libsndfile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sndfile.h>

#include "tools/render/PendingFile.h"
#include "tools/render/Source.h"

namespace torvix::render {

// The libsndfile format an output path asks for by its extension: WAV and
// AIFF as 32-bit float, so the file holds exactly what the plug-in produced;
// FLAC as 24-bit PCM, the widest it stores. None for any other extension.
std::optional<int> outputFormatFor(const std::string& path);

// Whether both paths name one existing file, whatever the spelling, links
// included.
bool isSameFile(const std::string& a, const std::string& b);

// A mono or stereo file; mono gives its one channel to both sides.
class InputFile : public Source {
 public:
  // Throws RenderError when the file is missing, unreadable or has more
  // than two channels; read() throws it when the file ends before the frames
  // its header declares.
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int sampleRate() const override { return info_.samplerate; }
  int64_t frames() const override { return info_.frames; }
  int64_t read(float* left, float* right, int64_t count) override;

 private:
  std::string path_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  int64_t declared_ = 0;
  int64_t position_ = 0;
  std::vector<float> interleaved_;
};

// A stereo file. It is written beside its path and takes the path's place
// only when finish() succeeds, so that a failed render leaves no truncated
// output behind and whatever was at the path before stays as it was.
class OutputFile {
 public:
  // Throws RenderError when the file cannot be created.
  OutputFile(const std::string& path, int sampleRate);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Throws RenderError when the frames cannot be written.
  void write(const float* left, const float* right, int64_t count);
  // Throws RenderError when the file cannot be completed or put in place.
  void finish();

 private:
  // The format the path's extension names; throws RenderError when there is
  // none at the rate.
  static SF_INFO checkedInfo(const std::string& path, int sampleRate);

  std::string path_;
  SF_INFO info_;
  PendingFile pending_;
  SNDFILE* file_ = nullptr;
  std::vector<float> interleaved_;
};

}  // namespace torvix::render
