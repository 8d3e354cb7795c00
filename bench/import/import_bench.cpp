// Reads a specimen CSV file, imports it and builds the shown list under
// "All Labels", as Open does, and prints the wall time of those three steps.
#include "data/DuplicateFilter.h"
#include "data/Globals.h"
#include "data/Import.h"
#include "data/Misc.h"
#include "data/RadioChoice.h"

#include <chrono>
#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: import_bench FILE\n");
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };

    DuplicateChoice.SetItemIndex(0);
    const auto start = Clock::now();
    QString text = ReadTextFile(fileName);
    const auto read = Clock::now();
    ImportRecords(std::move(text));
    const auto imported = Clock::now();
    BuildShownRecords();
    const auto built = Clock::now();

    std::printf("read: %.4f import: %.4f filter: %.4f\n", seconds(read - start), seconds(imported - read),
                seconds(built - imported));
    std::printf("records: %lld seconds: %.4f\n", static_cast<long long>(ShownRecords.size()), seconds(built - start));
    return 0;
}
