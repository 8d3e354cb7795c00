#pragma once

#include "platform/Graphics.h"
#include "render/PageView.h"

#include <QList>

#include <ostream>

// Text measures that do not depend on installed fonts: every character is
// Size / 5 pixels wide, 3 more in bold; every text, the empty one included, is
// Size pixels high (the real surface also gives an empty text the line height).
inline int FixedCharWidth(const TFont& font) { return font.Size / 5 + ((font.Style & fsBold) ? 3 : 0); }

inline void UseFixedMetrics()
{
    SetTextMetrics({[](const TFont& f, const QString& t) { return int(t.size()) * FixedCharWidth(f); },
                    [](const TFont& f, const QString&) { return f.Size; }});
}

inline void UseRealFonts() { SetTextMetrics({}); }

// A fresh page with the font the page builders set; the drawing list starts empty.
inline void ClearPage(int width, int height)
{
    PageBitmap->SetSize(width, height);
    TCanvas& c = PageBitmap->Canvas();
    c.Pen.Color = clWhite;
    c.Brush.Color = clWhite;
    c.Rectangle(0, 0, width, height);
    c.Font.Name = QStringLiteral("Arial");
    c.Font.PixelsPerInch = 96;
    c.Pen.Color = clBlack;
}

// The text runs drawn since the page was cleared, empty ones left out.
inline QList<DrawOp> TextRuns()
{
    QList<DrawOp> runs;
    for (const DrawOp& op : PageBitmap->Ops())
        if (op.kind == DrawOp::Text && !op.text.isEmpty())
            runs.push_back(op);
    return runs;
}

// Rectangles drawn since the page was cleared, the clearing one left out.
inline QList<DrawOp> Bars()
{
    QList<DrawOp> bars;
    for (const DrawOp& op : PageBitmap->Ops())
        if (op.kind == DrawOp::Rectangle && op.brushColor == clBlack)
            bars.push_back(op);
    return bars;
}

struct DrawnRun {
    QString text;
    int x, y, size;
    TFontStyles style;
    friend bool operator==(const DrawnRun&, const DrawnRun&) = default;
};

inline QList<DrawnRun> DrawnRuns()
{
    QList<DrawnRun> runs;
    for (const DrawOp& op : TextRuns())
        runs.push_back({op.text, op.x, op.y, op.font.Size, op.font.Style});
    return runs;
}

inline std::ostream& operator<<(std::ostream& os, const DrawnRun& r)
{
    return os << "{\"" << r.text.toStdString() << "\", " << r.x << ", " << r.y << ", size " << r.size << ", style "
              << r.style << "}";
}

inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
