// The real specimen exports beside the project, one test instance per file. A test
// whose file is not there skips.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

inline QString RealDataDir()
{
    return QStringLiteral(ZL_REAL_DATA_DIR);
}

// SEINet in both encodings, GBIF as tab- and comma-separated, CONABIO likewise.
inline auto RealExportFiles()
{
    return ::testing::Values("seinet_pectocarya_occurrences_cc0-ccby.latin1.csv",
                             "seinet_pectocarya_occurrences_cc0-ccby.utf8.csv",
                             "gbif_0001217-241107131044228_specimens_cc0-ccby.tsv",
                             "gbif_0001217-241107131044228_specimens_cc0-ccby.csv",
                             "conabio_SNIB-CS008_quercus_occurrence.txt",
                             "conabio_SNIB-CS008_quercus_occurrence.csv");
}

inline std::string RealExportTestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}
