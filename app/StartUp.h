#pragma once

// Creates the main window into Form1 (which reads the configuration) and the hidden
// preview window into DisplayForm. A failure is shown in the exception box, no
// window is left, and the result is false. Needs the application object.
bool CreateForms();

// The whole start: the windows, the main window shown, the event loop. Returns the
// process's exit code: 0 when the main window closes, 1 when the start failed.
int RunApplication();
