#include "PageView.h"

#include "platform/Graphics.h"

// Both bitmaps last as long as the process and are never freed.
TBitmap* PageBitmap = new TBitmap;
TBitmap* PreviewBitmap = new TBitmap;

TCanvas& PageCanvas() { return PageBitmap->Canvas(); }

PageView View;
