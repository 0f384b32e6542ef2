#include "tools/render/AudioFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "tools/render/Errors.h"

namespace torvix::render {
namespace {

std::string lowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Bytes per sample of the uncompressed encodings; 0 for the others.
int sampleBytes(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// The first chunk of the file with this id, and its length as its header
// gives it; null when there is none.
SF_CHUNK_ITERATOR* findChunk(SNDFILE* file, const char* id, uint32_t& length) {
  SF_CHUNK_INFO chunk{};
  std::strcpy(chunk.id, id);
  chunk.id_size = 4;
  SF_CHUNK_ITERATOR* found = sf_get_chunk_iterator(file, &chunk);
  if (!found || sf_get_chunk_size(found, &chunk) != SF_ERR_NO_ERROR) return nullptr;
  length = chunk.datalen;
  return found;
}

// The frames a file's header promises. libsndfile reports the frames present
// when a WAV or AIFF file is shorter than its header says, so the header is
// asked itself: the length of a WAV file's sample chunk, the frame count in
// an AIFF file's common chunk. FLAC keeps its header's count.
int64_t declaredFrames(SNDFILE* file, const SF_INFO& info) {
  const int container = info.format & SF_FORMAT_TYPEMASK;
  const int64_t frameBytes = sampleBytes(info.format) * info.channels;
  if (frameBytes == 0) return info.frames;
  int64_t frames = info.frames;
  uint32_t length = 0;
  if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) {
    if (!findChunk(file, "data", length)) return info.frames;
    frames = length / frameBytes;
  } else if (container == SF_FORMAT_AIFF) {
    // Channels (2 bytes), then the frames (4, big-endian).
    unsigned char common[6] = {};
    SF_CHUNK_INFO chunk{};
    chunk.data = common;
    chunk.datalen = sizeof common;
    SF_CHUNK_ITERATOR* found = findChunk(file, "COMM", length);
    if (!found || length < sizeof common || sf_get_chunk_data(found, &chunk) != SF_ERR_NO_ERROR) {
      return info.frames;
    }
    frames = int64_t{common[2]} << 24 | int64_t{common[3]} << 16 | int64_t{common[4]} << 8 | common[5];
  }
  // A header written to a pipe holds a placeholder instead of a length.
  constexpr int64_t kPlaceholder = 0x7ffff000;
  if (frames <= 0 || frames * frameBytes >= kPlaceholder) return info.frames;
  return std::max(info.frames, frames);
}

}  // namespace

std::optional<int> outputFormatFor(const std::string& path) {
  const std::string extension = lowerExtension(path);
  if (extension == "wav") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (extension == "aif" || extension == "aiff") return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  if (extension == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  return std::nullopt;
}

bool isSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

InputFile::InputFile(const std::string& path) : path_(path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    throw RenderError("cannot open input " + quoted(path) + ": " + std::strerror(errno));
  }
  if (S_ISDIR(status.st_mode)) throw RenderError("input " + quoted(path) + " is a directory");
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  if (!file_) {
    throw RenderError("cannot read input " + quoted(path) + ": " + sf_strerror(nullptr));
  }
  if (info_.channels > 2) {
    sf_close(file_);
    throw RenderError("input " + quoted(path) + " has " + std::to_string(info_.channels) +
                      " channels; only mono and stereo files can be rendered");
  }
  declared_ = declaredFrames(file_, info_);
}

InputFile::~InputFile() { sf_close(file_); }

int64_t InputFile::read(float* left, float* right, int64_t count) {
  const auto channels = static_cast<size_t>(info_.channels);
  interleaved_.resize(static_cast<size_t>(count) * channels);
  const sf_count_t got = sf_readf_float(file_, interleaved_.data(), count);
  if (sf_error(file_) != SF_ERR_NO_ERROR) {
    throw RenderError("cannot read input " + quoted(path_) + ": " + sf_strerror(file_));
  }
  position_ += got;
  if (got < count && position_ < declared_) {
    throw RenderError("input " + quoted(path_) + " ends after " + std::to_string(position_) + " of the " +
                      std::to_string(declared_) + " frames its header declares");
  }
  // The last channel of a frame is its first when the file is mono.
  for (size_t n = 0; n < static_cast<size_t>(got); ++n) {
    left[n] = interleaved_[n * channels];
    right[n] = interleaved_[n * channels + channels - 1];
  }
  return got;
}

SF_INFO OutputFile::checkedInfo(const std::string& path, int sampleRate) {
  const std::optional<int> format = outputFormatFor(path);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = format.value_or(0);
  if (!format || !sf_format_check(&info)) {
    throw RenderError("cannot write " + quoted(path) + " at " + std::to_string(sampleRate) +
                      " Hz in the format its extension names");
  }
  return info;
}

OutputFile::OutputFile(const std::string& path, int sampleRate)
    : path_(path), info_(checkedInfo(path, sampleRate)), pending_(path) {
  file_ = sf_open_fd(pending_.descriptor(), SFM_WRITE, &info_, SF_FALSE);
  if (!file_) throw RenderError("cannot write output " + quoted(path) + ": " + sf_strerror(nullptr));
  // Integer formats clip at full scale instead of wrapping round.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk of float files carries the time of writing; without it,
  // the same render gives the same bytes.
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

OutputFile::~OutputFile() {
  if (file_) sf_close(file_);
}

void OutputFile::write(const float* left, const float* right, int64_t count) {
  interleaved_.resize(static_cast<size_t>(count) * 2);
  for (size_t n = 0; n < static_cast<size_t>(count); ++n) {
    interleaved_[2 * n] = left[n];
    interleaved_[2 * n + 1] = right[n];
  }
  if (sf_writef_float(file_, interleaved_.data(), count) != count) {
    throw RenderError("cannot write output " + quoted(path_) + ": " + sf_strerror(file_));
  }
}

void OutputFile::finish() {
  const int status = sf_close(file_);
  file_ = nullptr;
  if (status != 0) throw RenderError("cannot finish output " + quoted(path_) + ": " + sf_error_number(status));
  pending_.commit();
}

}  // namespace torvix::render
