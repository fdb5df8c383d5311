// The program's entry: the start sequence. The table that binds the handler
// names of the window templates to the functions is mainwindow's.
#include "mainwindow/colour_dialog.h"
#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "picker/picker.h"
#include "runtime/runtime.h"
#include "runtime/runtime_internal.h"

#include <windows.h>

namespace {

void NoOpRoutine() {}

int StartupRoutine()
{
    NoOpRoutine();
    return 0;
}

int ModuleEntry()
{
    LoadWindowTemplates(MainWindowHandlers());
    DeclareDllCommands(MainWindowDllCommands());
    RegisterExitCallback(ReleaseSnapshot);
    StartupRoutine();
    LoadStartWindow(MainWindow);
    RunMessageLoop();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunProgram(ModuleEntry); }
