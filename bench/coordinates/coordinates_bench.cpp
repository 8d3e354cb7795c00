// Shortens a decimalLatitude of "a12345" repeated, the worst case of a line made
// of matches: every match is a run that other matches could find. Prints the
// seconds for each length; the time must grow with the length, not its square.
#include "render/Coordinates.h"

#include <QString>

#include <chrono>
#include <cstdio>

int main()
{
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    int repeats = 0;
    for (repeats = 1000; repeats <= 64000; repeats *= 4) {
        const QString text = QStringLiteral("a12345").repeated(repeats);
        const auto start = Clock::now();
        const QString shortened = ShortenCoordinates(text);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (shortened.size() != 5 * qsizetype(repeats))
            return 1;
        std::printf("%6d repeats (%7lld characters): %.4f s\n", repeats, static_cast<long long>(text.size()), seconds);
    }
    return 0;
}
