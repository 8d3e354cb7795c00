#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPushButton;

// DpiScale for a font resolution: pixels per inch / 96, worked out in extended
// precision and kept as a float (96 -> 1.0, 120 -> 1.25, 144 -> 1.5).
float DpiScaleFor(int pixelsPerInch);

// The main window "Zorvane Labeler". Building it sizes the page bitmaps, fixes
// DpiScale and SavedMainLeft and reads the configuration, which may end the
// process or throw EConvertError.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

private:
    FormReference<TForm1> reference_;  // first: Form1 refers to this window while it is built

public:
    // Controls, in the order of the window's layout.
    QPushButton* NextButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* F1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    TOpenDialog OpenDialog1;
    QPushButton* OpenFileButton = nullptr;
    QMenu* Printer1 = nullptr;
    QAction* SetupPrinter = nullptr;
    QAction* SaveBMPButton = nullptr;
    QCheckBox* IncludeBarcodeCheckBox = nullptr;
    QPushButton* PrintAllButton = nullptr;
    TRadioGroup* FormatRadio = nullptr;
    QPushButton* PreviousButton = nullptr;
    TLabel* Label1 = nullptr;
    TPrintDialog PrintDialog1;
    TRadioGroup* DuplicateRadio = nullptr;

    // The full name of the file last opened, whose pages are shown; empty before the
    // first Open. Print jobs are named after it.
    QString OpenedFile;

    // Event handlers. Each runs from the event loop through RunHandler.
    void PrintButtonClick();
    void About1Click();
    void Open1Click();
    void NextButtonClick();
    void Exit1Click();
    void OpenFileButtonClick();
    void SetupPrinterClick();
    void SaveBMPButtonClick();
    void IncludeBarcodeCheckBoxClick();
    void PrintAllButtonClick();
    void FormatRadioClick();
    void PreviousButtonClick();
    void DuplicateRadioClick();

private:
    void buildLayout();
    void buildMenu();
    void bindHandlers();
};

extern TForm1* Form1;
