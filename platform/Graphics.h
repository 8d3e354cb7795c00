#pragma once

#include "Fonts.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <limits>
#include <memory>

class QPainter;

// Colours as the drawing code names them: 0xRRGGBB.
using TColor = unsigned int;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// Left, top, right, bottom; right and bottom are exclusive.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPen {
    TColor Color = clBlack;
};
struct TBrush {
    TColor Color = clWhite;
};

class TBitmap;

// One drawing step as a canvas records it.
struct DrawOp {
    enum Kind { Text, Rectangle, Picture } kind = Text;
    // Text: the text with its top-left at (x, y) in font, on a cell of brushColor.
    QString text;
    int x = 0, y = 0;
    TFont font;
    // Rectangle: rect filled with brushColor, outlined with penColor.
    // Text: the cell that was filled (x, y, x + width, y + height).
    TRect rect;
    TColor penColor = clBlack;
    TColor brushColor = clWhite;
    // Picture: a snapshot of another bitmap's drawing, its source rectangle scaled onto rect.
    std::shared_ptr<const QList<DrawOp>> picture;
    TRect source;
    int sourceWidth = 0, sourceHeight = 0;
};

// Measures text in a font. The default uses the real fonts; tests may install
// fixed metrics.
struct TextMetrics {
    std::function<int(const TFont&, const QString&)> width;
    std::function<int(const TFont&, const QString&)> height;
};
void SetTextMetrics(TextMetrics metrics);   // empty functions restore the real fonts

// text with the combining marks past 30 in a row, counted as decomposed, left off
// (Unicode's stream-safe text format), and all its letters kept: what a canvas
// measures and draws of it, before composing it. With most given, it may stop
// once that many UTF-16 units are kept (one more when the last is a pair) and
// leave the rest off.
QString WithinMarksInARow(const QString& text, qsizetype most = std::numeric_limits<qsizetype>::max());

// The drawing state and operations of one surface. Font, pen and brush are state
// that one drawing step hands to the next.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    TFont Font;
    TPen Pen;
    TBrush Brush;

    // Texts are measured and drawn in Unicode's composed form (NFC).
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Draws text with its top-left at (x, y) on a cell filled with the brush colour.
    void TextOut(int x, int y, const QString& text);
    // Fills l..r-1, t..b-1 with the brush colour and outlines it with the pen.
    void Rectangle(int left, int top, int right, int bottom);
    // Copies the rectangle source of sourceCanvas onto dest of this canvas, scaled.
    void CopyRect(const TRect& dest, TCanvas& sourceCanvas, const TRect& source);
    // Draws the whole bitmap scaled into dest.
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);

protected:
    virtual void Apply(const DrawOp& op) = 0;
    // The drawing so far, for CopyRect from this canvas; null when it keeps none.
    virtual std::shared_ptr<const QList<DrawOp>> Snapshot() const { return nullptr; }
    virtual QSize SurfaceSize() const = 0;
    friend class TBitmap;
};

// An off-screen page: white, resizable. It keeps what is drawn on it as a list of
// drawing steps, so that it can be replayed sharp at any scale (preview, printer:
// see PaintOps).
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    void SetWidth(int w);
    void SetHeight(int h);
    void SetSize(int w, int h);

    TCanvas& Canvas();

    // The drawing steps since the bitmap was last cleared.
    const QList<DrawOp>& Ops() const;
    std::shared_ptr<const QList<DrawOp>> SnapshotOps() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whether op paints every pixel of a width x height surface opaque, so that what was
// drawn before it no longer shows: a rectangle over all of it in one colour, or a copy
// of a non-empty source over all of it (a copy lays its source's white ground under
// its drawing).
bool HidesAllBefore(const DrawOp& op, int width, int height);

// Replays drawing steps onto a painter (page pixel coordinates in the painter's
// transform); with fonts given, the texts are drawn with those.
void PaintOps(QPainter& painter, const QList<DrawOp>& ops, ThreadFonts* fonts = nullptr);
void PaintOp(QPainter& painter, const DrawOp& op, ThreadFonts* fonts = nullptr);

