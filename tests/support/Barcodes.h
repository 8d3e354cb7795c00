#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

// Every barcode zbar finds in the image (or in the given part of it), as text.
QStringList DecodeBarcodes(const QImage& image, const QRect& area = QRect());
