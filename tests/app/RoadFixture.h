// The program started on the examples' configuration, with the open dialog behind
// a seam: a test names the file the user picks (or cancels), then presses buttons
// and reads the screen back.
#pragma once

#include "AppFixture.h"

#include "data/Globals.h"
#include "data/RadioChoice.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "render/PageView.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>
#include <ostream>

inline QString ExamplesFile(const QString& name)
{
    return QStringLiteral(ZL_SOURCE_DIR "/examples/") + name;
}

// Where the tests leave the pages they drew, for a person to look at.
inline QString PagesOutputDir()
{
    const QString dir = QStringLiteral(ZL_BINARY_DIR "/test-pages");
    QDir().mkpath(dir);
    return dir;
}

// What the main window shows after a command.
struct ScreenState {
    int current = 0;
    bool next = false;
    bool previous = false;
    bool print = false;
    bool printAll = false;
    QString counter;
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

inline void PrintTo(const ScreenState& s, std::ostream* os)
{
    *os << "{CurrentIndex " << s.current << ", Next " << (s.next ? "on" : "off") << ", Previous "
        << (s.previous ? "on" : "off") << ", Print " << (s.print ? "on" : "off") << ", Print All "
        << (s.printAll ? "on" : "off") << ", \"" << s.counter.toStdString() << "\"}";
}

// The catalogue numbers printed under the barcodes of the page as last built, in
// drawing order ("- TYPE" left off).
inline QStringList DrawnNumbers()
{
    static const QRegularExpression caption(QStringLiteral("^(KVB\\d+|\\(No Number\\))"));
    QStringList numbers;
    for (const DrawOp& op : PageBitmap->Ops())
        if (op.kind == DrawOp::Text)
            if (const auto m = caption.match(op.text); m.hasMatch())
                numbers << m.captured(1);
    return numbers;
}

inline int CountTextRuns(const QString& text)
{
    int count = 0;
    for (const DrawOp& op : PageBitmap->Ops())
        count += op.kind == DrawOp::Text && op.text == text;
    return count;
}

class RoadFixture : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        QFile::copy(ExamplesFile("ZorvaneLabelConfig.txt"), folder.filePath("ZorvaneLabelConfig.txt"));
        SetOpenDialogHandler([this](TOpenDialog& dialog) {
            dialogStart = dialog.InitialDir;
            dialogName = dialog.FileName;
            ++dialogsShown;
            if (!choice)
                return false;
            dialog.FileName = *choice;
            return true;
        });
        ASSERT_TRUE(CreateForms());
        form = Form1;
        preview = DisplayForm;
        form->show();
        QApplication::processEvents();

        // A page left from before: whatever draws a page replaces it.
        TCanvas& page = PageBitmap->Canvas();
        page.Pen.Color = clWhite;
        page.Brush.Color = clWhite;
        page.Rectangle(0, 0, PageBitmap->Width(), PageBitmap->Height());
        page.TextOut(0, 0, LeftFromBefore);
    }

    static bool PageUntouched()
    {
        const QList<DrawOp>& ops = PageBitmap->Ops();
        return ops.size() == 2 && ops[1].text == LeftFromBefore;
    }
    static inline const QString LeftFromBefore = QStringLiteral("left from before");

    void TearDown() override
    {
        StartUpFixture::TearDown();
        SetOpenDialogHandler(nullptr);
        // The Duplicates choice outlives the window; its handler went with it.
        DuplicateChoice.SetItemIndex(0);
    }

    // The user picks file in the open dialog (the File menu's Open).
    void open(const QString& file)
    {
        choice = file;
        form->Open1->trigger();
        QApplication::processEvents();
    }
    // The user presses Open File and cancels the dialog.
    void cancelOpen()
    {
        choice.reset();
        form->OpenFileButton->click();
        QApplication::processEvents();
    }
    // Buttons as the user presses them: a disabled one does nothing.
    void next() { form->NextButton->click(); }
    void previous() { form->PreviousButton->click(); }
    void chooseFormat(int item) { form->FormatRadio->ClickItem(item); }
    void chooseDuplicates(int item) { form->DuplicateRadio->ClickItem(item); }
    void toggleBarcode() { form->IncludeBarcodeCheckBox->click(); }

    ScreenState state() const
    {
        return {CurrentIndex,
                form->NextButton->isEnabled(),
                form->PreviousButton->isEnabled(),
                form->PrintButton->isEnabled(),
                form->PrintAllButton->isEnabled(),
                form->Label1->text()};
    }

    // The main window its own width left of where it stood at start, the preview
    // directly right of it, both shown.
    void expectWindowsSideBySide() const
    {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(FormLeft(form), SavedMainLeft - FormWidth(form));
        EXPECT_EQ(FormLeft(preview), FormLeft(form) + FormWidth(form));
        EXPECT_EQ(FormLeft(preview), SavedMainLeft);
    }

    // A specimen file of the examples' header and the example records at indexes.
    QString writeSpecimens(const QString& name, const QList<int>& indexes)
    {
        QFile examples(ExamplesFile("specimens.csv"));
        EXPECT_TRUE(examples.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = examples.readAll().split('\n');
        QByteArray text = lines[0] + '\n';
        for (int i : indexes)
            text += lines[i + 1] + '\n';
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QString writeFirstSpecimens(const QString& name, int count)
    {
        QList<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes << i;
        return writeSpecimens(name, indexes);
    }

    TForm1* form = nullptr;
    TDisplayForm* preview = nullptr;
    std::optional<QString> choice;
    QString dialogStart;
    QString dialogName;
    int dialogsShown = 0;
};
