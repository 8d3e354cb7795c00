#pragma once

#include "platform/Graphics.h"

#include <QImage>
#include <QPainter>

// The pixels of a page at one pixel per page pixel: its drawing steps replayed on
// white, as the preview and the printer replay them.
inline QImage PageImage(const TBitmap& page)
{
    QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintOps(painter, page.Ops());
    return image;
}
