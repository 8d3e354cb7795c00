/*
 * Creates the application object, installs the Qt seams, then runs the whole start.
 */
#include "StartUp.h"

#include "platform/Application.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    InstallQtSeams();
    return RunApplication();
}
