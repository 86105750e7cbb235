// The PNG writer: what it writes decodes to the picture's colours, for odd sizes, noise, flat
// areas and source formats other than the raster pass's own.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <random>

#include "view/PngWriter.h"

namespace {

QImage Noise(int w, int h, std::uint32_t seed, bool flat) {
  QImage img(w, h, QImage::Format_RGB32);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y,
                   flat ? qRgb(x / 7 * 30 % 256, 200, y / 5 * 40 % 256) : (rng() | 0xFF000000u));
  return img;
}

QByteArray Encode(const QImage& img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(WritePngImage(img, &buf));
  return bytes;
}

TEST(PngWriter, DecodesToTheSameColours) {
  const QImage cases[] = {Noise(1, 1, 1, false), Noise(3, 5, 2, false), Noise(257, 3, 3, false),
                          Noise(800, 600, 4, true), Noise(31, 400, 5, true)};
  for (const QImage& img : cases) {
    const QByteArray png = Encode(img);
    // The signature, then IHDR of 8-bit RGB at the picture's size.
    ASSERT_GT(png.size(), 33);
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(png[24], char(8));
    EXPECT_EQ(png[25], char(2));
    EXPECT_EQ(png.right(8).left(4), QByteArray("IEND"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), img)
        << img.width() << "x" << img.height();
  }
}

TEST(PngWriter, OtherFormatsAndRefusals) {
  const QImage rgb = Noise(40, 30, 9, false);
  const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
  QImage back;
  ASSERT_TRUE(back.loadFromData(Encode(indexed), "PNG"));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
            indexed.convertToFormat(QImage::Format_RGB32));

  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_FALSE(WritePngImage(QImage(), &buf));
  QBuffer closed;  // not open: every write fails
  EXPECT_FALSE(WritePngImage(rgb, &closed));
}

}  // namespace
