#pragma once

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class TBitmap;
class TCanvas;
class TImage;
class TRadioGroup;

// The off-screen pages every label is drawn on.
extern TBitmap* PageBitmap;     // 4320 x 5580 for Packets, 5580 x 4320 for Labels
extern TBitmap* PreviewBitmap;  // the cropped Packets preview, 4320 x 2000

// The canvas of PageBitmap, fetched at each use.
TCanvas& PageCanvas();

// The controls of the two windows that label drawing reads and page building
// updates. The windows fill this in as they are built.
struct PageView {
    QWidget* MainWindow = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PrintAllButton = nullptr;
    QLabel* Label1 = nullptr;
    TRadioGroup* FormatRadio = nullptr;           // 0 Packets, 1 Labels
    QCheckBox* IncludeBarcodeCheckBox = nullptr;
    QWidget* PreviewWindow = nullptr;
    TImage* DisplayImage = nullptr;
};
extern PageView View;
