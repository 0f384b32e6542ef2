// The headless render of the whole window, written as PNG and read back.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "editor/EditorWindow.h"
#include "tests/editor/RecordingLink.h"
#include "ui/PngFile.h"

namespace torvix {
namespace {

TEST(PngRender, WindowRoundTripsThroughAFile) {
  testing::RecordingLink link;
  // A value other than 0, together with the refresh, puts a drawn slider into the picture as well
  // as the untouched artwork.
  link.values[ParamWet] = 0.5f;
  EditorWindow window{nullptr, link};
  window.refresh();
  const std::string path = (std::filesystem::temp_directory_path() / "torvix-editor-png-test.png").string();
  ui::writePng(path, window.framebuffer());

  png_image image{};
  // libpng's simplified reader requires the version before the first call. The format is set
  // between the two read calls, since it decides both the buffer size and the conversion: three
  // bytes per pixel, 358 × 390 × 3 in all.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 358u);
  EXPECT_EQ(image.height, 390u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  // Removed before the pixels are compared, so that a mismatch leaves no file behind.
  std::remove(path.c_str());

  // Rows are packed without padding, because the stride passed above is 0, so one running offset
  // serves the whole picture.
  size_t at = 0;
  for (int y = 0; y < 390; ++y)
    for (int x = 0; x < 358; ++x, at += 3)
      ASSERT_EQ(ui::rgb(rgb[at], rgb[at + 1], rgb[at + 2]), window.framebuffer().pixel(x, y)) << x << "," << y;
}

// The folder is missing, so the file cannot be created; the failure must reach the caller as an
// exception.
TEST(PngRender, UnwritablePathThrows) {
  const ui::Bitmap picture(2, 2, 0);
  const auto missing = std::filesystem::temp_directory_path() / "torvix-no-such-folder" / "x.png";
  EXPECT_THROW(ui::writePng(missing.string(), picture), std::runtime_error);
}

}  // namespace
}  // namespace torvix
