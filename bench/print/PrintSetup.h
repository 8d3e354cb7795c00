#pragma once

// What both print benchmarks share: the generated specimen file, opened in the
// program's own windows as a user would open it.

#include <QString>
#include <QStringList>

#include <functional>

// Darwin Core records of invented specimens with accented names and places. About
// one record in twenty is a duplicate sheet of the one before it (same catalogue
// number), which prints the duplicate text in place of a barcode. numbers gets each
// catalogue number that prints as a barcode, once. The same count always gives the
// same file.
QByteArray GenerateSpecimens(int records, QStringList& numbers);


// The number of message and exception boxes shown since the file was opened.
int BoxesShown();

// Peak resident memory of the process so far.
double PeakMegabytes();

// The command line both programs take: --format packets|labels [--records N]
// [--out DIR] [--file CSV]. format is 0 for Packets, 1 for Labels. With a file,
// that specimen file is opened in place of the generated one (records is then
// what it holds).
struct BenchArguments {
    int records = 1000;
    int format = -1;
    QString outDir;  // absolute, made when missing; empty when not given
    QString file;    // absolute; empty for the generated file
    const char* FormatName() const { return format == 0 ? "packets" : "labels"; }
};

// One benchmark process: parses the command line, makes the application object
// and a work folder holding the examples configuration and the generated file,
// creates the windows, opens the file under "All Labels", chooses the format,
// writes numbers.txt to the output folder (the one given, or the work folder), then
// runs body with the arguments and that folder. Returns 2 for a wrong command line,
// 1 when a step failed or a message box was shown (with a line on stderr), else
// what body returns.
int RunBench(int argc, char** argv,
             const std::function<int(const BenchArguments& arguments, const QString& outDir)>& body);
