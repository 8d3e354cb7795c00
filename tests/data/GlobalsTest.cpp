// The process-wide objects before anything has run.
#include "data/Globals.h"
#include "data/RadioChoice.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every value is checked as it stands before any code writes it, so this holds only while no
// earlier test in the process has changed it.
TEST(Globals, HoldTheirInitialValues)
{
    EXPECT_EQ(DupText, u"Duplicate ex KVB"_s);
    EXPECT_TRUE(Herbarium.isEmpty());
    EXPECT_TRUE(Prefix.isEmpty());
    EXPECT_EQ(VersionText, u"1.12.2"_s);

    // All the listed layout settings and CurrentIndex start at zero.
    for (int setting : {TitleTop, SciNameTop, LeftMargin, CrossTop, CrossLeft, CrossRight, CrossBottom, BarcodeTop,
                        BarcodeLeft, BarcodeHeight, FourTop, FourLeft, FourRight, FontSize, SciNameFont,
                        TitleFontSize, LineSpacing, CurrentIndex, LabelIndent, SavedMainLeft})
        EXPECT_EQ(setting, 0);
    EXPECT_FALSE(TitleBold);
    EXPECT_FALSE(DupBold);
    EXPECT_FALSE(PrinterChosen);
    EXPECT_EQ(DpiScale, 0.0f);

    EXPECT_TRUE(AllRecords.empty());
    EXPECT_TRUE(ShownRecords.empty());
    EXPECT_TRUE(HeaderAliases.empty());
    EXPECT_EQ(DarwinCoreFields.size(), 61);

    // The duplicate choice starts at item 0 of its three.
    EXPECT_EQ(DuplicateChoice.ItemIndex(), 0);
    EXPECT_EQ(DuplicateChoice.Count(), 3);
}

}  // namespace
