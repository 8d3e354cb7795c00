#include "Graphics.h"

#include "Saturate.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace {

TextMetrics& installedMetrics()
{
    static TextMetrics metrics;
    return metrics;
}

// --- Marks in a row ----------------------------------------------------------

// Unicode's stream-safe text format (UAX #15) holds at most this many non-starters
// (combining marks) in a row. Composing puts each run of marks in canonical order,
// at a cost that grows with the square of the run's length, and a printer's thread
// shapes each text again; no written word stacks more than a few marks on a
// letter.
constexpr int MarksInARow = 30;

// The marks a character stands for once decomposed: how many it begins with, how
// many it ends with, and whether it is marks alone. A precomposed letter ends with
// its accents (U+1EC7, e with circumflex and dot below: 0, 2); a few characters
// decompose into two marks and nothing else (U+0344, and Tibetan U+0F73, though
// its own class is 0).
struct Marks {
    int leading = 0;
    int trailing = 0;
    bool only = false;
};

Marks decomposedMarks(char32_t c)
{
    const QList<uint> decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D).toUcs4();
    auto isMark = [](uint d) { return QChar::combiningClass(d) != 0; };
    const auto leading = std::find_if_not(decomposed.cbegin(), decomposed.cend(), isMark) - decomposed.cbegin();
    const auto trailing = std::find_if_not(decomposed.crbegin(), decomposed.crend(), isMark) - decomposed.crbegin();
    return {int(leading), int(trailing), leading == decomposed.size()};
}

Marks marksOf(char32_t c)
{
    constexpr char32_t HangulFirst = 0xAC00, HangulLast = 0xD7A3;  // syllables: letters (jamo) alone
    if (c < 0xC0 || (c >= HangulFirst && c <= HangulLast))
        return {};
    if (QChar::decompositionTag(c) != QChar::Canonical) {
        const bool mark = QChar::combiningClass(c) != 0;
        return {int(mark), int(mark), mark};
    }
    // The same accented letters recur line after line: each thread keeps the counts
    // of those it decomposed last, so a letter is not decomposed at every measuring.
    thread_local std::array<std::pair<char32_t, Marks>, 64> recent{};
    auto& [kept, marks] = recent[c % recent.size()];
    if (kept != c) {
        kept = c;
        marks = decomposedMarks(c);
    }
    return marks;
}

}  // namespace

// One pass, up to where it stops; text itself when it is kept whole.
QString WithinMarksInARow(const QString& text, qsizetype most)
{
    // Marks, and the characters that decompose into marks alone (two at most), stand
    // from U+0300 on, and a letter ends in three marks at most: a text with fewer
    // than 14 code units from U+0300 on holds no run past 30, and is kept without a
    // character looked up, as most Latin texts are.
    constexpr qsizetype FewestForARunPast = (MarksInARow - 3) / 2 + 1;
    qsizetype fromMarks = 0;
    for (const QChar c : text)
        if (c.unicode() >= 0x300 && ++fromMarks == FewestForARunPast)
            break;
    if (fromMarks < FewestForARunPast)
        return text;
    QString kept;  // once a mark is left off: the text kept so far
    bool leftOff = false;
    qsizetype keptSize = 0;
    int run = 0;
    qsizetype i = 0;
    while (i < text.size() && keptSize < most) {
        const qsizetype start = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const Marks m = marksOf(c);
        if (m.only && run + m.leading > MarksInARow) {
            if (!leftOff) {
                kept.reserve(text.size());
                kept.append(QStringView(text).left(start));
                leftOff = true;
            }
            continue;
        }
        run = m.only ? run + m.leading : m.trailing;
        keptSize += i - start;
        if (leftOff)
            kept.append(QStringView(text).mid(start, i - start));
    }
    if (leftOff)
        return kept;
    return i == text.size() ? text : text.left(i);
}

namespace {

// --- Text ------------------------------------------------------------------

// Text is drawn and measured composed: a letter and its accent as one character,
// so that a decomposed accent neither lands beside its letter nor counts apart. It
// keeps no more marks in a row than MarksInARow, so that composing, measuring and
// drawing a long run of marks (here and in a printer's thread, which draws the
// text recorded here) cost what a word of as many characters does.
QString Composed(const QString& text)
{
    return WithinMarksInARow(text).normalized(QString::NormalizationForm_C);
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

void SetTextMetrics(TextMetrics metrics)
{
    installedMetrics() = std::move(metrics);
}

// --- TCanvas ---------------------------------------------------------------

namespace {

// The width of a text already composed.
int composedWidth(const TFont& font, const QString& composed)
{
    if (const auto& m = installedMetrics(); m.width)
        return m.width(font, composed);
    return TextWidthIn(font, composed);
}

}  // namespace

int TCanvas::TextWidth(const QString& text) const
{
    return composedWidth(Font, Composed(text));
}

int TCanvas::TextHeight(const QString& text) const
{
    if (const auto& m = installedMetrics(); m.height)
        return m.height(Font, text);
    return TextHeightIn(Font);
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
    // The recorded text is measured as it stands: what is drawn is what was measured.
    const qint64 right = qint64(x) + composedWidth(Font, op.text);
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

    void append(const DrawOp& op)
    {
        // Forget drawing that no longer shows, so a page rebuilt a thousand times
        // stays small.
        if (HidesAllBefore(op, width, height))
            ops.clear();
        ops.append(op);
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
}

TCanvas& TBitmap::Canvas() { return *d->canvas; }

const QList<DrawOp>& TBitmap::Ops() const { return d->ops; }

std::shared_ptr<const QList<DrawOp>> TBitmap::SnapshotOps() const
{
    // QList copies share their elements until one side changes: this is cheap.
    return std::make_shared<const QList<DrawOp>>(d->ops);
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
        if (fonts)
            fonts->DrawText(painter, op.font, op.x, op.y, op.text);
        else
            DrawTextIn(painter, op.font, op.x, op.y, op.text);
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
