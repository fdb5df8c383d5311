// The program's entry: the start sequence. The table that binds the handler
// names of the window templates to the functions is mainwindow's.
#include "mainwindow/handlers.h"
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

// Runs once after the message loop has ended; the screen snapshot, when
// there is one, is released here.
void ExitRoutine() {}

constexpr WindowId kMainWindow = 0x52010001;

int ModuleEntry()
{
    LoadWindowTemplates(MainWindowHandlers());
    RegisterExitCallback(ExitRoutine);
    StartupRoutine();
    LoadStartWindow(kMainWindow);
    RunMessageLoop();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunProgram(ModuleEntry); }
