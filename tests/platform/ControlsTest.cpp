// Radio groups, the preview image, the self-sizing label, window geometry and the
// open dialog seam.
#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include "data/Exception.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Which radio buttons of a group are shown checked.
std::vector<bool> shownChecks(TRadioGroup& group)
{
    std::vector<bool> checks;
    for (QRadioButton* button : group.findChildren<QRadioButton*>())
        checks.push_back(button->isChecked());
    return checks;
}

QRadioButton* item(TRadioGroup& group, int index)
{
    return group.findChildren<QRadioButton*>().at(index);
}

class RadioGroup : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetExceptionBoxHandler([this](const QString& text) { boxes << text; });
        group.SetOnClick([this] { clicks.push_back(group.ItemIndex()); });
    }
    void TearDown() override { SetExceptionBoxHandler(nullptr); }

    TRadioGroup group{"Format", {"Packets", "Labels"}};
    std::vector<int> clicks;  // the item index each OnClick saw
    QStringList boxes;
};

TEST_F(RadioGroup, ShowsItsItemsInOneColumnWithTheFirstSelected)
{
    group.resize(82, 65);
    group.show();
    QApplication::processEvents();
    EXPECT_EQ(group.title(), "Format");
    ASSERT_EQ(group.findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(item(group, 0)->text(), "Packets");
    EXPECT_EQ(item(group, 1)->text(), "Labels");
    EXPECT_EQ(item(group, 0)->x(), item(group, 1)->x());
    EXPECT_LT(item(group, 0)->y(), item(group, 1)->y());
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(shownChecks(group), std::vector<bool>({true, false}));
}

TEST_F(RadioGroup, AWriteFromCodeRunsOnClickOnlyWhenTheValueChanges)
{
    group.SetItemIndex(0);
    EXPECT_TRUE(clicks.empty());

    group.SetItemIndex(1);
    EXPECT_EQ(clicks, std::vector<int>({1}));  // ran inside the write, seeing the new value
    EXPECT_EQ(shownChecks(group), std::vector<bool>({false, true}));

    group.SetItemIndex(7);  // clamped to the last item: no change
    EXPECT_EQ(clicks.size(), 1u);

    group.SetItemIndex(-5);  // clamped to -1: nothing selected
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(clicks, std::vector<int>({1, -1}));
    EXPECT_EQ(shownChecks(group), std::vector<bool>({false, false}));

    group.SetItemIndex(0);
    EXPECT_EQ(shownChecks(group), std::vector<bool>({true, false}));
}

TEST_F(RadioGroup, AUserClickRunsOnClickOnlyOnAnItemNotSelected)
{
    item(group, 0)->click();  // already selected
    EXPECT_TRUE(clicks.empty());

    item(group, 1)->click();
    EXPECT_EQ(clicks, std::vector<int>({1}));
    EXPECT_EQ(group.ItemIndex(), 1);

    group.ClickItem(1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(RadioGroup, AHandlerNestedInAWriteSeesItsOwnFailurePassThrough)
{
    // The handler runs inside the write: its exception reaches the writer.
    group.SetOnClick([] { throw Exception("Printing in progress"); });
    EXPECT_THROW(group.SetItemIndex(1), Exception);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(boxes.isEmpty());

    // A user's click is an event of its own: the failure is shown, the loop goes on.
    item(group, 0)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(shownChecks(group), std::vector<bool>({true, false}));
    EXPECT_EQ(boxes, QStringList({"Printing in progress."}));
}

TEST(RadioGroupOverAChoice, ShowsTheChoiceAndLetsGoOfItWhenDestroyed)
{
    RadioChoice choice(3, 2);
    int clicks = 0;
    {
        TRadioGroup group("Duplicates", {"All Labels", "No Duplicates", "Only Duplicates"}, choice);
        group.SetOnClick([&] { ++clicks; });
        EXPECT_EQ(shownChecks(group), std::vector<bool>({false, false, true}));

        // A write to the choice itself (as the duplicate filter makes) shows at once.
        choice.SetItemIndex(0);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(shownChecks(group), std::vector<bool>({true, false, false}));

        item(group, 1)->click();
        EXPECT_EQ(choice.ItemIndex(), 1);
        EXPECT_EQ(clicks, 2);
    }
    choice.SetItemIndex(2);  // the group and its handler are gone
    EXPECT_EQ(clicks, 2);
}

TEST(Image, GetsAWhitePictureOfItsSizeOnFirstUseAndShowsItUnscaled)
{
    QWidget window;
    window.resize(100, 60);
    TImage image(&window);
    image.setGeometry(-8, 0, 120, 80);
    EXPECT_FALSE(image.HasPicture());
    EXPECT_TRUE(image.Picture().isNull());

    TCanvas& canvas = image.Canvas();
    ASSERT_TRUE(image.HasPicture());
    EXPECT_EQ(image.Picture().size(), QSize(120, 80));
    EXPECT_EQ(image.Picture().pixel(60, 40), qRgb(255, 255, 255));

    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(&image.Canvas(), &canvas);  // later drawing goes into the same picture
    const QImage picture = image.Picture();
    EXPECT_EQ(picture.pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(25, 25), qRgb(255, 255, 255));

    // The window shows the picture from x 8 on, cut off at its edges.
    window.show();
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(2, 15), qRgb(0, 0, 0));   // picture x 10
    EXPECT_EQ(shown.pixel(11, 15), qRgb(0, 0, 0));  // picture x 19
    EXPECT_EQ(shown.pixel(12, 15), qRgb(255, 255, 255));
    EXPECT_EQ(shown.size(), QSize(100, 60));
}

// The image keeps what is drawn as steps until its pixels are read or painted; read
// between steps, later steps, and steps past the number it keeps, still land on it.
TEST(Image, PixelsReadBackAsDrawnWhenever)
{
    TImage image;
    image.resize(100, 100);
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(image.Picture().pixel(5, 5), qRgb(0, 0, 0));
    // Two hundred one-pixel steps in a row, none of which covers the image.
    for (int i = 0; i < 200; ++i)
        canvas.Rectangle(i % 100, 50 + i / 100, i % 100 + 1, 51 + i / 100);
    QImage picture = image.Picture();
    EXPECT_EQ(picture.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(0, 50), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(99, 51), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 52), qRgb(255, 255, 255));

    // A page stretched over the whole image hides all of that.
    TBitmap page;
    page.SetSize(400, 400);
    page.Canvas().Brush.Color = clBlack;
    page.Canvas().Rectangle(200, 200, 400, 400);
    canvas.StretchDraw(TRect{0, 0, 100, 100}, page);
    picture = image.Picture();
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(0, 50), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(75, 75), qRgb(0, 0, 0));
    // An empty bitmap stretched over it paints nothing.
    canvas.StretchDraw(TRect{0, 0, 100, 100}, TBitmap());
    EXPECT_EQ(image.Picture(), picture);

    // What the control shows is the latest drawing.
    page.Canvas().Pen.Color = clWhite;
    page.Canvas().Brush.Color = clWhite;
    page.Canvas().Rectangle(0, 0, 400, 400);
    canvas.StretchDraw(TRect{0, 0, 100, 100}, page);
    image.show();
    EXPECT_EQ(image.grab().toImage().pixel(75, 75), qRgb(255, 255, 255));
}

TEST(Label, SizesItselfToItsText)
{
    QWidget window;
    window.resize(258, 427);
    QLabel label(&window);
    label.move(100, 390);
    KeepSizedToText(&label);
    window.show();
    QApplication::processEvents();

    // Set as the page builders set it, without adjusting its size.
    label.setText("12, 13, 14, 15 of 1234");
    QApplication::processEvents();
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.pos(), QPoint(100, 390));
    const int wide = label.width();

    label.setText("1 of 3");
    QApplication::processEvents();
    EXPECT_LT(label.width(), wide);
    EXPECT_EQ(label.size(), label.sizeHint());
}

TEST(FormGeometry, WritingLeftMovesTheWindowAndKeepsItsTop)
{
    QWidget window;
    window.move(776, 270);
    window.resize(258, 427);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(FormLeft(&window), window.frameGeometry().x());
    EXPECT_EQ(FormWidth(&window), window.frameGeometry().width());
    const int top = window.frameGeometry().y();

    SetFormLeft(&window, 776 - FormWidth(&window));
    EXPECT_EQ(FormLeft(&window), 776 - FormWidth(&window));
    EXPECT_EQ(window.frameGeometry().y(), top);
    EXPECT_EQ(window.size(), QSize(258, 427));
}

// The names the dialog lists in its current folder, once it has read the folder.
QStringList ListedNames(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    QElapsedTimer waited;
    waited.start();
    while (names.size() < 2 && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
    }
    names.sort();
    return names;
}

TEST(OpenDialog, ListsOnlyCsvFilesAtFirstAndOpensAnyTypedName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.csv", "b.CSV", "notes.txt", "occurrence.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TOpenDialog open;
    open.InitialDir = folder.path();
    open.FileName = "*.csv";
    const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(open);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(dialog->nameFilters(), QStringList{"*.csv"});
    dialog->show();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "*.csv");
    EXPECT_EQ(ListedNames(*dialog), (QStringList{"a.csv", "b.CSV"}));

    // Another file, typed in, opens.
    name->setText("occurrence.txt");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Open)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{QDir(folder.path()).absoluteFilePath("occurrence.txt")});
}

TEST(OpenDialog, ReportsTheChosenFileByItsFullPath)
{
    TOpenDialog dialog;
    dialog.InitialDir = ".";
    dialog.FileName = "*.csv";
    QString seenDir, seenName;
    SetOpenDialogHandler([&](TOpenDialog& d) {
        seenDir = d.InitialDir;
        seenName = d.FileName;
        d.FileName = "specimens.csv";
        return true;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(seenDir, ".");
    EXPECT_EQ(seenName, "*.csv");
    EXPECT_EQ(dialog.FileName, QDir::current().absoluteFilePath("specimens.csv"));

    SetOpenDialogHandler([](TOpenDialog&) { return false; });
    dialog.FileName = "*.csv";
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "*.csv");
    SetOpenDialogHandler(nullptr);
}

}  // namespace
