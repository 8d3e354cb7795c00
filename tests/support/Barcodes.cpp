/*
 * Decodes Code 128 barcodes from an image, or from one rectangle of it when area is not null. The
 * image is made 8-bit grayscale, packed into a buffer and scanned by zbar, and each symbol's data
 * is returned as UTF-8 text.
 */
#include "Barcodes.h"

#include <zbar.h>

using namespace zbar;

QStringList DecodeBarcodes(const QImage& image, const QRect& area)
{
    QImage gray = (area.isNull() ? image : image.copy(area)).convertToFormat(QImage::Format_Grayscale8);
    const int w = gray.width();
    const int h = gray.height();
    // zbar wants tightly packed rows.
    QByteArray pixels(qsizetype(w) * h, '\0');
    // QImage pads each scan line to 4 bytes, so a width of 101 has 104-byte lines; only w bytes
    // per row are copied.
    for (int y = 0; y < h; ++y)
        memcpy(pixels.data() + qsizetype(y) * w, gray.constScanLine(y), size_t(w));

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // Every symbology is switched off first, so only Code 128 is reported.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_CODE128, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(w), unsigned(h));
    // With no cleanup handler zbar only borrows the buffer, so pixels must outlive zimage.
    zbar_image_set_data(zimage, pixels.constData(), size_t(pixels.size()), nullptr);

    QStringList found;
    // Zero or a negative result leaves the list empty.
    if (zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s))
            found << QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return found;
}
