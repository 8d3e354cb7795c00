/*
 * Builds the main window: the controls in tab order, the menu, then the handlers, with each click
 * going through RunHandler. The constructor then sizes the page and preview bitmaps, fixes
 * DpiScale from the screen's resolution, records the window's left edge and reads the
 * configuration. The controls are published in View last, and the destructor withdraws them only
 * while View still names this window.
 */
#include "Main.h"

#include "data/Config.h"
#include "data/Globals.h"
#include "data/RadioChoice.h"
#include "data/Seams.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "render/PageView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

TForm1* Form1 = nullptr;

float DpiScaleFor(int pixelsPerInch)
{
    // No range is checked, so 0 pixels per inch gives a scale of 0.
    return static_cast<float>(static_cast<long double>(pixelsPerInch) / 96.0L);
}

namespace {

// The window as designed, in pixels at 96 pixels per inch.
constexpr QPoint MainWindowPosition(776, 270);
// This is the client area only; buildMenu adds the menu bar's height, so with a 20-pixel bar the
// window is 258 by 447.
constexpr QSize MainClientSize(258, 427);

QPushButton* makeButton(const QString& caption, QWidget* parent, QRect place)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    return button;
}

}  // namespace

TForm1::TForm1(QWidget* owner) : QMainWindow(owner), reference_(Form1, this)
{
    buildLayout();
    buildMenu();
    bindHandlers();

    // These are the Packets sizes, matching the format that buildLayout selects as item 0.
    PageBitmap->SetHeight(5580);
    PageBitmap->SetWidth(4320);
    PreviewBitmap->SetWidth(4320);
    PreviewBitmap->SetHeight(2000);

    // Font sizes are configured for 96 pixels per inch; the page draws at the screen's.
    TFont& pageFont = PageBitmap->Canvas().Font;
    // The screen's resolution goes into the page font before DpiScale is derived from it, so both
    // use the same value.
    pageFont.PixelsPerInch = ScreenPixelsPerInch();
    DpiScale = DpiScaleFor(pageFont.PixelsPerInch);

    // Form1 already names this window through reference_, so this reads the position buildMenu
    // moved it to; the preview's FormClose puts it back there.
    SavedMainLeft = FormLeft(Form1);

    ReadConfig();

    // Published only after everything above has succeeded, so View never names a half-built
    // window.
    View.MainWindow = this;
    View.NextButton = NextButton;
    View.PrintButton = PrintButton;
    View.PrintAllButton = PrintAllButton;
    View.Label1 = Label1;
    View.FormatRadio = FormatRadio;
    View.IncludeBarcodeCheckBox = IncludeBarcodeCheckBox;
}

TForm1::~TForm1()
{
    // A newer window may have replaced these entries, so they are cleared only while they still
    // belong to this one.
    if (View.MainWindow == this) {
        View.MainWindow = nullptr;
        View.NextButton = nullptr;
        View.PrintButton = nullptr;
        View.PrintAllButton = nullptr;
        View.Label1 = nullptr;
        View.FormatRadio = nullptr;
        View.IncludeBarcodeCheckBox = nullptr;
    }
}

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Zorvane Labeler"));
    QFont font;
    // The second family is used where the first is not installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    setFont(font);

    auto* client = new QWidget(this);
    setCentralWidget(client);

    // Built in tab order, so that the focus chain runs as the tab order does.
    NextButton = makeButton(QStringLiteral("Next"), client, {64, 126, 129, 41});
    PrintButton = makeButton(QStringLiteral("Print Current"), client, {64, 177, 129, 41});
    OpenFileButton = makeButton(QStringLiteral("Open File"), client, {64, 24, 129, 41});
    IncludeBarcodeCheckBox = new QCheckBox(QStringLiteral("Include Barcode"), client);
    IncludeBarcodeCheckBox->setGeometry(80, 359, 105, 25);
    PrintAllButton = makeButton(QStringLiteral("Print All"), client, {64, 224, 129, 41});
    FormatRadio = new TRadioGroup(QStringLiteral("Format"), {QStringLiteral("Packets"), QStringLiteral("Labels")}, client);
    FormatRadio->setGeometry(152, 280, 82, 65);
    PreviousButton = makeButton(QStringLiteral("Previous"), client, {64, 75, 129, 41});
    // Built over DuplicateChoice, so the group and that shared choice hold one selection.
    DuplicateRadio = new TRadioGroup(
        QStringLiteral("Duplicates"),
        {QStringLiteral("All Labels"), QStringLiteral("No Duplicates"), QStringLiteral("Only Duplicates")},
        DuplicateChoice, client);
    DuplicateRadio->setGeometry(25, 271, 112, 82);
    Label1 = new TLabel(client);
    Label1->move(100, 390);
    KeepSizedToText(Label1);

    // The chain is also set explicitly, running from Next through to the Duplicates group.
    setTabOrder(NextButton, PrintButton);
    setTabOrder(PrintButton, OpenFileButton);
    setTabOrder(OpenFileButton, IncludeBarcodeCheckBox);
    setTabOrder(IncludeBarcodeCheckBox, PrintAllButton);
    setTabOrder(PrintAllButton, FormatRadio);
    setTabOrder(FormatRadio, PreviousButton);
    setTabOrder(PreviousButton, DuplicateRadio);

    // State at start. The layout sets the choices without running their handlers.
    NextButton->setEnabled(false);
    PrintButton->setEnabled(false);
    PrintAllButton->setEnabled(false);
    PreviousButton->setEnabled(false);
    IncludeBarcodeCheckBox->setChecked(true);
    FormatRadio->SetItemIndex(0);
    // The handler is cleared so this write runs nothing; bindHandlers installs DuplicateRadioClick
    // afterwards.
    DuplicateRadio->SetOnClick(nullptr);
    DuplicateRadio->SetItemIndex(0);
}

void TForm1::buildMenu()
{
    // menuBar creates the bar on its first call, and the window owns it.
    MainMenu1 = menuBar();
    // The window keeps its menu bar, so the client area is the same on every desktop.
    MainMenu1->setNativeMenuBar(false);
    F1 = MainMenu1->addMenu(QStringLiteral("&File"));
    Open1 = F1->addAction(QStringLiteral("&Open"));
    Exit1 = F1->addAction(QStringLiteral("&Exit"));
    Printer1 = MainMenu1->addMenu(QStringLiteral("&Printer"));
    SetupPrinter = Printer1->addAction(QStringLiteral("&Setup"));
    About1 = MainMenu1->addAction(QStringLiteral("&About"));
    SaveBMPButton = MainMenu1->addAction(QStringLiteral("&SaveBMP"));
    // Hidden, so it takes no place in the bar and cannot be chosen from it.
    SaveBMPButton->setVisible(false);

    move(MainWindowPosition);
    // The height is the client size plus the bar, so all the controls' designed positions fit.
    resize(MainClientSize.width(), MainClientSize.height() + MainMenu1->sizeHint().height());
}

void TForm1::bindHandlers()
{
    // Each signal calls the member through its pointer on this, inside RunHandler.
    const auto bindButton = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    const auto bindAction = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    bindButton(OpenFileButton, &TForm1::OpenFileButtonClick);
    bindButton(PreviousButton, &TForm1::PreviousButtonClick);
    bindButton(NextButton, &TForm1::NextButtonClick);
    bindButton(PrintButton, &TForm1::PrintButtonClick);
    bindButton(PrintAllButton, &TForm1::PrintAllButtonClick);
    // Bound to clicked, which setChecked does not emit, so the tick set in buildLayout runs no
    // handler.
    bindButton(IncludeBarcodeCheckBox, &TForm1::IncludeBarcodeCheckBoxClick);
    bindAction(Open1, &TForm1::Open1Click);
    bindAction(Exit1, &TForm1::Exit1Click);
    bindAction(SetupPrinter, &TForm1::SetupPrinterClick);
    bindAction(About1, &TForm1::About1Click);
    bindAction(SaveBMPButton, &TForm1::SaveBMPButtonClick);
    // A choice's handler also runs inside a write from code, within the command that
    // wrote it, so it is not wrapped here: the group's own click is.
    FormatRadio->SetOnClick([this] { FormatRadioClick(); });
    DuplicateRadio->SetOnClick([this] { DuplicateRadioClick(); });
}
