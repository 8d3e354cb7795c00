#pragma once

// Builds the Packets page of the record at CurrentIndex: its label and four fold
// crosses, previewed as a crop around the lower crosses. Then shows both windows
// side by side and sets the counter and the buttons. CurrentIndex is unchanged.
// With no record at CurrentIndex the page has only its crosses, the counter is
// empty, Next is off and the print buttons keep their states.
void ShowPacketPage();

// Builds a Labels page of up to four records from CurrentIndex on, in a two-by-two
// grid, previewed whole; leaves CurrentIndex at the first record not drawn.
// With no record left to draw the page stays white, the counter is empty, Next
// is off and the print buttons keep their states.
void ShowLabelsPage();

// The records of one Labels page, one a quadrant.
inline constexpr int LabelsPerPage = 4;

// A plus sign of two 100 x 4 bars centred on (x, y); leaves pen and brush black.
void DrawFoldCross(int x, int y);

// The literal whose width sets a Labels quadrant's barcode x.
inline constexpr const char* LabelsBarcodeWidthText = "KVB Zorvane Herbarium";
