#pragma once

// Draws the label of ShownRecords[CurrentIndex] on PageBitmap's canvas: title,
// scientific name and authorship, determination, locality, coordinates, free
// texts, collector and date, type status, then (when the barcode is included)
// the barcode block from (barcodeX, y) or, for a duplicate, the duplicate text.
// x is the label's left edge and y its top; right limits the wrapped texts and
// the lines drawn from LabelIndent, which continue below rather than pass it. The
// barcode block moves left as far as it must to stay within barcodeLimit, its bars
// ending a quiet zone before it; its symbol never starts left of x, though a
// caption about as wide as the label may then stand a few pixels left of x
// (PlaceBarcodeBlock). The title and the name line end 20 px before the block, and
// each line a quiet zone before its bars where it stands beside them; a title
// whose words cannot all be read beside the block stands below its number
// caption, across the label, and the rest of the label follows it. Without a
// block the title is centred against barcodeX, ending no further right than
// right, and across the label when barcodeX leaves it no room. Nothing is drawn
// whose cell would reach below bottom: there the next label begins.
// Sets LabelIndent to x + 50 and leaves the font of the last run drawn. An index
// outside ShownRecords draws nothing and changes nothing.
void ComposeLabel(int x, int y, int right, int barcodeX, int barcodeLimit, int bottom);
