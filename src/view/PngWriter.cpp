#include "view/PngWriter.h"

#include <spng.h>
#include <zlib.h>

#include <QIODevice>
#include <QImage>
#include <memory>
#include <vector>

namespace {

// Found by measuring exports of large grids: level 1 with the "up" filter and zlib's filtered
// strategy writes 3 to 4 times faster than level 6 with adaptive filters, for files up to a
// third larger; the other filters cost more time than they save bytes on these pictures.
constexpr int kCompressionLevel = 1;
constexpr int kFilter = SPNG_FILTER_CHOICE_UP;
constexpr int kStrategy = Z_FILTERED;

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

int WriteToDevice(spng_ctx*, void* user, void* data, std::size_t length) {
  QIODevice* out = static_cast<QIODevice*>(user);
  const qint64 n = qint64(length);
  return out->write(static_cast<const char*>(data), n) == n ? 0 : SPNG_IO_ERROR;
}

}  // namespace

bool WritePngImage(const QImage& source, QIODevice* out) {
  if (source.isNull() || !out) return false;
  const QImage image =
      source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
          ? source
          : source.convertToFormat(QImage::Format_RGB32);
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return false;
  spng_ctx* c = ctx.get();
  spng_ihdr ihdr{};
  ihdr.width = std::uint32_t(image.width());
  ihdr.height = std::uint32_t(image.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_png_stream(c, WriteToDevice, out) || spng_set_ihdr(c, &ihdr) ||
      spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel) ||
      spng_set_option(c, SPNG_FILTER_CHOICE, kFilter) ||
      spng_set_option(c, SPNG_IMG_COMPRESSION_STRATEGY, kStrategy))
    return false;
  if (spng_encode_image(c, nullptr, 0, SPNG_FMT_PNG,
                        SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
    return false;
  const int w = image.width();
  std::vector<unsigned char> row(std::size_t(w) * 3);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      row[3 * std::size_t(x)] = static_cast<unsigned char>(qRed(px[x]));
      row[3 * std::size_t(x) + 1] = static_cast<unsigned char>(qGreen(px[x]));
      row[3 * std::size_t(x) + 2] = static_cast<unsigned char>(qBlue(px[x]));
    }
    const int rc = spng_encode_row(c, row.data(), row.size());
    if (rc != 0 && !(rc == SPNG_EOI && y + 1 == image.height())) return false;
  }
  return true;
}
