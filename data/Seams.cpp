/*
 * Keeps the message and exit handlers in function-local statics that exist from first use; without
 * a handler, messages go to stderr as UTF-8 and exit goes straight to std::exit.
 */
#include "Seams.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::function<void(const QString&)>& MessageBoxHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<void(int)>& ExitHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

}  // namespace

void ShowMessage(const QString& text)
{
    if (const auto& handler = MessageBoxHandler()) {
        handler(text);
        return;
    }
    // No window layer yet: the user still gets to read the message.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void SetMessageBoxHandler(std::function<void(const QString&)> handler)
{
    MessageBoxHandler() = std::move(handler);
}

void ExitProcess(int code)
{
    // A handler that throws, as a test's does, leaves before the flush and exit.
    if (const auto& handler = ExitHandler())
        handler(code);
    std::fflush(nullptr);
    std::exit(code);
}

void SetExitHandler(std::function<void(int)> handler)
{
    ExitHandler() = std::move(handler);
}
