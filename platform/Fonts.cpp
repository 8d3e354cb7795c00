#include "Fonts.h"

#include "Saturate.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// --- Pieces ------------------------------------------------------------------

// Qt sums a line's advances in 26.6 fixed point, which wraps past 2^25 pixels. A
// piece holds this many pixels' worth of em squares, which stays far below that
// even in glyphs four ems wide, but never fewer than 256 characters (below the wrap
// in such glyphs up to 32,768 pixels a size). Texts no longer than a piece are
// shaped whole, exactly as Qt does; a longer one is shaped piece by piece, with no
// kerning or ligature across a cut. At a page's usual sizes (60 pixels: 34,952
// characters) every run fits in one piece, as a run holds no more characters than
// the page has pixels across (5,580 at most); from 376 pixels a size on (2^21 / 5,580)
// a run can be longer than a piece, and from 8,192 pixels on a piece is 256
// characters, fewer than a long title or locality.
constexpr qint64 PieceBudget = qint64(1) << 21;

qsizetype pieceLength(const QFont& font)
{
    return std::max<qsizetype>(256, PieceBudget / std::max(1, font.pixelSize()));
}

// Where a long text may be cut: after a blank if one stands in the second half of
// the piece, else at a grapheme boundary, so that no letter is parted from its marks.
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

// Calls each(piece, last) for the pieces of text in turn: the whole text when it is
// no longer than one piece.
template <class Each>
void forEachPiece(const QString& text, qsizetype length, Each each)
{
    if (text.size() <= length) {
        each(text, true);
        return;
    }
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = pieceEnd(text, start, length);
        each(text.mid(start, end - start), end == text.size());
        start = end;
    }
}

// Calls draw(piece, left) for the pieces of text set side by side from x: each
// piece starts where the advances of those before it end. The last piece is not
// measured: a text of one piece is shaped only to be drawn.
template <class Draw>
void drawPieces(const QString& text, const QFont& font, const QFontMetrics& metrics, int x, Draw draw)
{
    qint64 left = x;
    forEachPiece(text, pieceLength(font), [&](const QString& piece, bool last) {
        draw(piece, qreal(left));
        if (!last)
            left += metrics.horizontalAdvance(piece);
    });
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

// --- What each font keeps ------------------------------------------------------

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
// text keeps its glyphs until drawn), all are dropped and shaped again when they
// return, so a long job keeps only the texts of its last pages, and long texts
// cannot fill the memory.
// Measured on 1,000 generated records (Release pages_bench and print_bench, medians
// of 5 alternating runs, CharactersKept at 256 characters a text): from 16 to 16,384
// texts Print All takes the same time within the noise (0.35-0.59 s a job); a Labels
// page with its preview takes 1.26 ms at 16 texts (a page's texts are dropped
// before it is drawn), 1.02-1.11 ms from 64 to 4,096, 0.87 ms at 16,384 (every text
// of the job kept); a job's peak memory is 39 MB up to 64 texts, 40 at 256, 42 at
// 1,024, 48 at 4,096, 50 at 16,384 (4.2 KB a record at 256, 12.5 at 4,096).
// 100,000 labels peak at 151 MB at 64, 256 and 4,096 texts. 256 holds a page until
// it is drawn for 1 MB more than the least; dropping all at once is kept, as no
// bound changed a print job's time.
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

QString fontKey(const TFont& font)
{
    return font.Name + QLatin1Char('|') + QString::number(font.PixelHeight()) + QLatin1Char('|')
        + QString::number(font.Style);
}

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

// A text of at most one piece, shaped as one line.
ShapedText& shapedFor(FontEntry& entry, const QString& text)
{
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

int TextWidthIn(const TFont& font, const QString& text)
{
    FontEntry& entry = entryFor(font);
    // A text of one piece that draws as glyphs is shaped once for both.
    if (text.size() <= pieceLength(entry.font) && drawsAsGlyphs(font, text))
        return shapedFor(entry, text).width;
    if (const auto it = entry.widths.values.constFind(text); it != entry.widths.values.cend())
        return *it;
    qint64 width = 0;
    forEachPiece(text, pieceLength(entry.font),
                 [&](const QString& piece, bool) { width += entry.metrics.horizontalAdvance(piece); });
    return entry.widths.Keep(text, std::max(0, SaturatedInt(width)));
}

int TextHeightIn(const TFont& font)
{
    return entryFor(font).metrics.height();
}

void DrawTextIn(QPainter& painter, const TFont& font, int x, int y, const QString& text)
{
    FontEntry& entry = entryFor(font);
    painter.setFont(entry.font);
    painter.setPen(Qt::black);
    const int baseline = y + entry.metrics.ascent();
    drawPieces(text, entry.font, entry.metrics, x, [&](const QString& piece, qreal left) {
        // The glyphs shaped once to measure the text serve its drawing too, and
        // every later page that shows the same text.
        if (drawsAsGlyphs(font, piece)) {
            ShapedText& shaped = shapedFor(entry, piece);
            for (const QGlyphRun& run : glyphRunsOf(shaped))
                painter.drawGlyphRun(QPointF(left, baseline - shaped.ascent), run);
        } else {
            painter.drawText(QPointF(left, baseline), piece);
        }
    });
}

struct ThreadFonts::Impl {
    struct Font {
        explicit Font(const QFont& f) : font(f), metrics(f) {}
        QFont font;
        QFontMetrics metrics;
    };
    QList<std::pair<TFont, Font>> fonts;  // few: a page uses a handful
};

ThreadFonts::ThreadFonts() : d(std::make_unique<Impl>()) {}

ThreadFonts::~ThreadFonts() = default;

void ThreadFonts::DrawText(QPainter& painter, const TFont& font, int x, int y, const QString& text)
{
    auto it = std::find_if(d->fonts.begin(), d->fonts.end(), [&](const auto& f) { return f.first == font; });
    if (it == d->fonts.end()) {
        d->fonts.append({font, Impl::Font(QtFont(font))});
        it = d->fonts.end() - 1;
    }
    const Impl::Font& f = it->second;
    painter.setFont(f.font);
    painter.setPen(Qt::black);
    // The baseline of DrawTextIn: the glyphs it shaped stand on the line at the
    // font's ascent below the top.
    const int baseline = y + f.metrics.ascent();
    drawPieces(text, f.font, f.metrics, x,
               [&](const QString& piece, qreal left) { painter.drawText(QPointF(left, baseline), piece); });
}
