#pragma once

#include <QString>

#include <functional>

// Points where the program meets the user or the operating system. The window
// layer installs the real message box; tests install recorders so that every
// command runs headless.

// Shows a modal message box with the application title as its caption.
void ShowMessage(const QString& text);
void SetMessageBoxHandler(std::function<void(const QString&)> handler);

// Ends the process at once with the given exit code. The default handler calls
// std::exit; tests install one that throws ProcessExit instead.
[[noreturn]] void ExitProcess(int code);
void SetExitHandler(std::function<void(int)> handler);

// What a test's exit handler throws in place of ending the process.
struct ProcessExit {
    int code = 0;
};
