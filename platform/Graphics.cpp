#include "Graphics.h"

#include "Saturate.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TextMetrics& installedMetrics()
{
    static TextMetrics metrics;
    return metrics;
}

QString fontKey(const TFont& font)
{
    return font.Name + QLatin1Char('|') + QString::number(font.PixelHeight()) + QLatin1Char('|')
        + QString::number(font.Style);
}

// Shaping a text is the dearest step of measuring or drawing it, and a page
// measures a text, then draws it on the preview, often on many pages: each font
// keeps the widths it measured and the glyphs it shaped. (A printer draws in a
// thread of its own, with fonts of its own: see ThreadFonts.)
// A text is shaped once: its width is read off the shaped line (the same sum of
// advances, rounded the same way, as QFontMetrics gives), its glyph runs are taken
// when it is first drawn.
struct ShapedText {
    std::shared_ptr<QTextLayout> layout;  // until the runs are taken
    QList<QGlyphRun> runs;
    qreal ascent = 0;  // of the line the runs stand on
    int width = 0;
};

// Texts kept a font. Past it, or past CharactersKept characters in all (a shaped
// text keeps its glyphs until drawn), they are dropped and shaped again when they
// return, so a long job keeps only the texts of its last pages, and long texts
// cannot fill the memory.
constexpr qsizetype TextsKept = 256;
constexpr qsizetype CharactersKept = qsizetype(1) << 16;

// What a font keeps for each text, within the bounds above.
template <class Value>
struct KeptTexts {
    QHash<QString, Value> values;
    qsizetype characters = 0;  // of the texts kept

    Value& Keep(const QString& text, Value value)
    {
        if (values.size() >= TextsKept || characters + text.size() > CharactersKept) {
            values.clear();
            characters = 0;
        }
        characters += text.size();
        return *values.insert(text, std::move(value));
    }
};

struct FontEntry {
    explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
    QFont font;
    QFontMetrics metrics;
    KeptTexts<int> widths;
    KeptTexts<ShapedText> shaped;
};

// Font metrics are asked for thousands of times a page: keep one per font. A label
// goes back and forth between a handful of fonts, which are found by comparing the
// fonts themselves before any key is made.
FontEntry& entryFor(const TFont& font)
{
    static QHash<QString, std::shared_ptr<FontEntry>> cache;
    constexpr size_t RecentKept = 16;
    static std::vector<std::pair<TFont, FontEntry*>> recent;  // the most recent last
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if (it->first == font)
            return *it->second;
    }
    const QString key = fontKey(font);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<FontEntry>(QtFont(font)));
    if (recent.size() >= RecentKept)
        recent.erase(recent.begin());
    recent.emplace_back(font, it->get());
    return *it->get();
}

const QFontMetrics& metricsFor(const TFont& font)
{
    return entryFor(font).metrics;
}

// Qt sums a line's advances in 26.6 fixed point, which wraps past 2^25 pixels. A
// piece of this many pixels' worth of em squares stays far below that even in
// glyphs four ems wide; shorter texts are measured whole, exactly as Qt does.
constexpr qint64 PieceBudget = qint64(1) << 21;

// Where a long text may be cut for measuring: after a blank if one stands in the
// second half of the piece, else at a grapheme boundary, so that no letter is
// parted from its marks.
qsizetype pieceEnd(const QString& text, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    if (end >= text.size())
        return text.size();
    const qsizetype half = start + length / 2;
    if (const qsizetype blank = QStringView(text).mid(half, end - half).lastIndexOf(u' '); blank >= 0)
        return half + blank + 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(end);
    if (!finder.isAtBoundary()) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous > start)
            return previous;
    }
    return end;
}

qsizetype pieceLength(const FontEntry& entry)
{
    return std::max<qsizetype>(256, PieceBudget / std::max(1, entry.font.pixelSize()));
}

int measuredWidth(const FontEntry& entry, const QString& text)
{
    const qsizetype piece = pieceLength(entry);
    if (text.size() <= piece)
        return entry.metrics.horizontalAdvance(text);
    qint64 width = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = pieceEnd(text, start, piece);
        width += entry.metrics.horizontalAdvance(text.mid(start, end - start));
        start = end;
    }
    return std::max(0, SaturatedInt(width));
}

// Whether text draws as its glyphs alone: one line with no controls, and a font
// without lines of its own (underline, strike-out), which drawText adds.
bool drawsAsGlyphs(const TFont& font, const QString& text)
{
    if (font.Style & (fsUnderline | fsStrikeOut))
        return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() == 0x2028
            || c.unicode() == 0x2029;
    });
}

ShapedText& shapedFor(const TFont& font, const QString& text)
{
    FontEntry& entry = entryFor(font);
    if (const auto it = entry.shaped.values.find(text); it != entry.shaped.values.end())
        return *it;
    auto layout = std::make_shared<QTextLayout>(text, entry.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    // Keeps the glyphs of the layout: without it they are dropped at its end and
    // shaped again when the runs are taken.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1e6);
    layout->endLayout();
    const int width = qRound(line.horizontalAdvance());
    return entry.shaped.Keep(text, ShapedText{std::move(layout), {}, line.ascent(), width});
}

const QList<QGlyphRun>& glyphRunsOf(ShapedText& shaped)
{
    if (shaped.layout) {
        shaped.runs = shaped.layout->glyphRuns();
        shaped.layout.reset();
    }
    return shaped.runs;
}

int widthOf(const TFont& font, const QString& text)
{
    FontEntry& entry = entryFor(font);
    // Text that draws as glyphs is shaped once for both; longer text is measured in
    // pieces and drawn otherwise.
    if (text.size() <= pieceLength(entry) && drawsAsGlyphs(font, text))
        return shapedFor(font, text).width;
    if (const auto it = entry.widths.values.constFind(text); it != entry.widths.values.cend())
        return *it;
    return entry.widths.Keep(text, measuredWidth(entry, text));
}

// Text is drawn and measured composed: a letter and its accent as one character,
// so that a decomposed accent neither lands beside its letter nor counts apart.
QString Composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QColor toQColor(TColor c)
{
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace

int TFont::PixelHeight() const
{
    return int(std::lround(double(Size) * PixelsPerInch / 72.0));
}

QFont QtFont(const TFont& font)
{
    QFont f(font.Name);
    // Qt needs a positive size; a zero or negative configured size draws at one pixel.
    f.setPixelSize(std::max(1, std::abs(font.PixelHeight())));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    // Unhinted outlines measure the same at every scale, so a page measured here lays
    // out the same on the preview and on the printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void SetTextMetrics(TextMetrics metrics)
{
    installedMetrics() = std::move(metrics);
}

const TextMetrics& CurrentTextMetrics()
{
    return installedMetrics();
}

// --- TCanvas ---------------------------------------------------------------

int TCanvas::TextWidth(const QString& text) const
{
    const QString composed = Composed(text);
    if (const auto& m = installedMetrics(); m.width)
        return m.width(Font, composed);
    return widthOf(Font, composed);
}

int TCanvas::TextHeight(const QString& text) const
{
    if (const auto& m = installedMetrics(); m.height)
        return m.height(Font, text);
    return metricsFor(Font).height();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    DrawOp op;
    op.kind = DrawOp::Text;
    op.text = Composed(text);
    op.x = x;
    op.y = y;
    op.font = Font;
    // A cell as wide as the int range allows ends at its last value instead of wrapping.
    const qint64 right = qint64(x) + TextWidth(op.text);
    op.rect = TRect{x, y, SaturatedInt(right), y + TextHeight(op.text)};
    op.penColor = Pen.Color;
    op.brushColor = Brush.Color;
    Apply(op);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    DrawOp op;
    op.kind = DrawOp::Rectangle;
    op.rect = TRect{left, top, right, bottom};
    op.penColor = Pen.Color;
    op.brushColor = Brush.Color;
    Apply(op);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& sourceCanvas, const TRect& source)
{
    DrawOp op;
    op.kind = DrawOp::Picture;
    op.picture = sourceCanvas.Snapshot();
    if (!op.picture)
        op.picture = std::make_shared<const QList<DrawOp>>();
    const QSize size = sourceCanvas.SurfaceSize();
    op.sourceWidth = size.width();
    op.sourceHeight = size.height();
    op.source = source;
    op.rect = dest;
    Apply(op);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap)
{
    DrawOp op;
    op.kind = DrawOp::Picture;
    op.picture = bitmap.SnapshotOps();
    op.sourceWidth = bitmap.Width();
    op.sourceHeight = bitmap.Height();
    op.source = TRect{0, 0, bitmap.Width(), bitmap.Height()};
    op.rect = dest;
    Apply(op);
}

namespace {

// Whether op paints every pixel of area opaque: a rectangle in one colour, or a copy
// of a non-empty source, which lays its white ground over all of its destination.
bool paintsAllOf(const DrawOp& op, const TRect& area)
{
    const bool opaque = (op.kind == DrawOp::Rectangle && op.penColor == op.brushColor)
        || (op.kind == DrawOp::Picture && op.picture && op.source.Width() > 0 && op.source.Height() > 0);
    const TRect& r = op.rect;
    return opaque && r.Left <= area.Left && r.Top <= area.Top && r.Right >= area.Right && r.Bottom >= area.Bottom;
}

}  // namespace

bool HidesAllBefore(const DrawOp& op, int width, int height)
{
    return paintsAllOf(op, TRect{0, 0, width, height});
}

// --- TBitmap ---------------------------------------------------------------

namespace {

class BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner, std::function<void(const DrawOp&)> sink,
                          std::function<std::shared_ptr<const QList<DrawOp>>()> snapshot)
        : owner_(owner), sink_(std::move(sink)), snapshot_(std::move(snapshot))
    {
    }

protected:
    void Apply(const DrawOp& op) override { sink_(op); }
    std::shared_ptr<const QList<DrawOp>> Snapshot() const override { return snapshot_(); }
    QSize SurfaceSize() const override { return QSize(owner_.Width(), owner_.Height()); }

private:
    TBitmap& owner_;
    std::function<void(const DrawOp&)> sink_;
    std::function<std::shared_ptr<const QList<DrawOp>>()> snapshot_;
};

}  // namespace

struct TBitmap::Impl {
    int width = 0;
    int height = 0;
    QList<DrawOp> ops;
    std::unique_ptr<BitmapCanvas> canvas;
    mutable QImage raster;  // the pixels, made when asked for and kept until the next change

    void append(const DrawOp& op)
    {
        // Forget drawing that no longer shows, so a page rebuilt a thousand times
        // stays small.
        if (HidesAllBefore(op, width, height))
            ops.clear();
        ops.append(op);
        raster = QImage();
    }
};

TBitmap::TBitmap() : d(std::make_unique<Impl>())
{
    d->canvas = std::make_unique<BitmapCanvas>(
        *this, [this](const DrawOp& op) { d->append(op); }, [this] { return SnapshotOps(); });
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return d->width; }
int TBitmap::Height() const { return d->height; }

void TBitmap::SetWidth(int w) { SetSize(w, d->height); }
void TBitmap::SetHeight(int h) { SetSize(d->width, h); }

void TBitmap::SetSize(int w, int h)
{
    d->width = std::max(0, w);
    d->height = std::max(0, h);
    d->raster = QImage();
}

TCanvas& TBitmap::Canvas() { return *d->canvas; }

const QList<DrawOp>& TBitmap::Ops() const { return d->ops; }

std::shared_ptr<const QList<DrawOp>> TBitmap::SnapshotOps() const
{
    // QList copies share their elements until one side changes: this is cheap.
    return std::make_shared<const QList<DrawOp>>(d->ops);
}

QImage TBitmap::ToImage() const
{
    if (d->raster.isNull() && d->width > 0 && d->height > 0) {
        QImage image(d->width, d->height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PaintOps(painter, d->ops);
        painter.end();
        d->raster = image;
    }
    return d->raster;
}

void TBitmap::Paint(QPainter& painter) const
{
    painter.fillRect(QRect(0, 0, d->width, d->height), Qt::white);
    PaintOps(painter, d->ops);
}

// --- Replay ----------------------------------------------------------------

void PaintOp(QPainter& painter, const DrawOp& op, ThreadFonts* fonts)
{
    switch (op.kind) {
    case DrawOp::Rectangle: {
        const QRect r = toQRect(op.rect);
        if (r.width() <= 0 || r.height() <= 0)
            return;
        painter.fillRect(r, toQColor(op.brushColor));
        if (op.penColor != op.brushColor) {
            // A one-pixel outline inside l..r-1, t..b-1.
            const QColor pen = toQColor(op.penColor);
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), pen);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pen);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), pen);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), pen);
        }
        return;
    }
    case DrawOp::Text: {
        if (op.text.isEmpty())
            return;
        painter.fillRect(toQRect(op.rect), toQColor(op.brushColor));
        if (fonts) {
            fonts->DrawText(painter, op);
            return;
        }
        painter.setFont(entryFor(op.font).font);
        painter.setPen(Qt::black);
        const int ascent = metricsFor(op.font).ascent();
        // The glyphs shaped once to measure the text serve its drawing too, and
        // every later page that shows the same text.
        if (drawsAsGlyphs(op.font, op.text)) {
            ShapedText& shaped = shapedFor(op.font, op.text);
            for (const QGlyphRun& run : glyphRunsOf(shaped))
                painter.drawGlyphRun(QPointF(op.x, op.y + ascent - shaped.ascent), run);
            return;
        }
        painter.drawText(QPointF(op.x, op.y + ascent), op.text);
        return;
    }
    case DrawOp::Picture: {
        if (!op.picture || op.source.Width() == 0 || op.source.Height() == 0)
            return;
        painter.save();
        painter.translate(op.rect.Left, op.rect.Top);
        painter.scale(double(op.rect.Width()) / op.source.Width(), double(op.rect.Height()) / op.source.Height());
        painter.translate(-op.source.Left, -op.source.Top);
        const QRect source = toQRect(op.source);
        painter.setClipRect(source, Qt::IntersectClip);
        // The copy carries the source page's white ground with it, unless its first
        // step paints all of it anyway (a cleared page, a whole copy): a ground laid
        // for nothing costs a preview a full image fill.
        if (op.picture->isEmpty() || !paintsAllOf(op.picture->front(), op.source))
            painter.fillRect(source, Qt::white);
        PaintOps(painter, *op.picture, fonts);
        painter.restore();
        return;
    }
    }
}

void PaintOps(QPainter& painter, const QList<DrawOp>& ops, ThreadFonts* fonts)
{
    for (const DrawOp& op : ops)
        PaintOp(painter, op, fonts);
}

struct ThreadFonts::Impl {
    struct Font {
        QFont font;
        int ascent = 0;
    };
    QList<std::pair<TFont, Font>> fonts;  // few: a page uses a handful
};

ThreadFonts::ThreadFonts() : d(std::make_unique<Impl>()) {}

ThreadFonts::~ThreadFonts() = default;

void ThreadFonts::DrawText(QPainter& painter, const DrawOp& op)
{
    auto it = std::find_if(d->fonts.begin(), d->fonts.end(), [&](const auto& f) { return f.first == op.font; });
    if (it == d->fonts.end()) {
        const QFont font = QtFont(op.font);
        d->fonts.append({op.font, Impl::Font{font, QFontMetrics(font).ascent()}});
        it = d->fonts.end() - 1;
    }
    painter.setFont(it->second.font);
    painter.setPen(Qt::black);
    // The baseline of the default replay: the glyphs it shaped stand on the line at
    // the font's ascent below the top.
    painter.drawText(QPointF(op.x, op.y + it->second.ascent), op.text);
}

// --- TPainterCanvas ----------------------------------------------------------

void TPainterCanvas::SetTarget(QPainter* painter, QSize size)
{
    painter_ = painter;
    image_ = nullptr;
    size_ = size;
}

void TPainterCanvas::SetTarget(QImage* image)
{
    painter_ = nullptr;
    image_ = image;
    size_ = image ? image->size() : QSize();
}

void TPainterCanvas::Apply(const DrawOp& op)
{
    if (painter_) {
        PaintOp(*painter_, op);
    } else if (image_ && !image_->isNull()) {
        QPainter painter(image_);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        PaintOp(painter, op);
    }
}
