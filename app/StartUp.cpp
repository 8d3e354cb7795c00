#include "StartUp.h"

#include "Display.h"
#include "Main.h"

#include "data/Exception.h"
#include "data/Seams.h"
#include "platform/Application.h"

#include <QApplication>

namespace {

// Runs a start-up step. What escapes it goes to the exception box; anything that
// is not our Exception shows as an empty one.
bool startStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const ProcessExit&) {
        throw;
    } catch (const Exception& error) {
        ShowException(&error);
    } catch (...) {
        const Exception empty{QString()};
        ShowException(&empty);
    }
    return false;
}

}  // namespace

bool CreateForms()
{
    const bool created = startStep([] {
        new TForm1;
        new TDisplayForm(Form1);
    });
    if (!created)
        delete Form1;  // the preview window, if it was made, goes with its owner
    return created;
}

int RunApplication()
{
    // A failed start is a failure, whatever the window code did before.
    if (!CreateForms())
        return 1;
    int code = 0;
    if (!startStep([&] {
            Form1->show();
            code = QApplication::exec();
        }))
        code = 1;
    delete Form1;
    return code;
}
