// Builds every Packets page and every Labels page of a specimen file in turn, as a
// user holding Next down would see them: the page, its preview, the counter and
// the buttons, and the windows repainted. Prints the median time a page.
#include "bench/BenchWindows.h"

#include "data/Globals.h"
#include "data/Seams.h"
#include "platform/Application.h"
#include "render/Pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One page build and the repaint that shows it.
double TimePage(const std::function<void()>& build)
{
    const auto start = Clock::now();
    build();
    QApplication::processEvents();
    return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pages_bench FILE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    QTemporaryDir folder;
    if (!StartWindowsOn(folder, file))
        return 1;

    const auto openStart = Clock::now();
    Form1->Open1Click();
    QApplication::processEvents();
    const double openMs = Milliseconds(Clock::now() - openStart);
    const qsizetype records = ShownRecords.size();

    std::vector<double> packets;
    for (CurrentIndex = 0; CurrentIndex < records; ++CurrentIndex)
        packets.push_back(TimePage(ShowPacketPage));

    Form1->FormatRadio->SetItemIndex(1);
    std::vector<double> labels;
    for (CurrentIndex = 0; CurrentIndex < records;)
        labels.push_back(TimePage(ShowLabelsPage));

    const auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    std::printf("records: %lld open_ms: %.1f\n", static_cast<long long>(records), openMs);
    std::printf("packets pages: %zu worst_ms: %.2f   labels pages: %zu worst_ms: %.2f\n", packets.size(), worst(packets),
                labels.size(), worst(labels));
    std::printf("packets_ms_per_page: %.2f labels_ms_per_page: %.2f\n", Median(packets), Median(labels));
    delete Form1;
    return 0;
}
