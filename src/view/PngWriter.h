// PNG files of the raster pictures, through libspng: 8-bit RGB, rows filtered by their upper
// neighbour and deflated at a fast level; a standard PNG of signature, IHDR, IDAT and IEND.
// Several times faster than the image library's default writer, for files about a third larger.
#pragma once

class QImage;
class QIODevice;

// Writes the image (any format; the opaque colour of each pixel counts) to out. False when the
// image is null or the encoder or a write fails.
bool WritePngImage(const QImage& image, QIODevice* out);
