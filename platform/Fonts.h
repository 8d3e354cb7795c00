#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPainter;

// A set of font styles.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8;                // points
    TFontStyles Style = 0;
    int PixelsPerInch = 96;      // points become pixels at this resolution
    // Height of the characters in pixels: Size * PixelsPerInch / 72, rounded.
    int PixelHeight() const;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// The Qt font a canvas font stands for, at its pixel height.
QFont QtFont(const TFont& font);

// Texts measured and drawn in the windows' thread. Each font keeps what it shaped,
// so a text met again on a later page costs no shaping. A text longer than a piece
// (see Fonts.cpp) is shaped, measured and drawn piece by piece, the pieces side by
// side, by both calls alike.
int TextWidthIn(const TFont& font, const QString& text);
// The height of a line of the font, whatever its text.
int TextHeightIn(const TFont& font);
// Draws text in black with its top-left at (x, y).
void DrawTextIn(QPainter& painter, const TFont& font, int x, int y, const QString& text);

// Fonts for drawing in a thread other than the windows': the fonts and shaped texts
// kept by the calls above belong to the windows' thread, so a painter in another
// thread draws with fonts of its own, made in that thread, and shapes each text as
// it draws it. The texts land exactly where DrawTextIn puts them. Use one set in one
// thread only.
class ThreadFonts {
public:
    ThreadFonts();
    ~ThreadFonts();
    ThreadFonts(const ThreadFonts&) = delete;
    ThreadFonts& operator=(const ThreadFonts&) = delete;

    // Draws text in black with its top-left at (x, y).
    void DrawText(QPainter& painter, const TFont& font, int x, int y, const QString& text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
