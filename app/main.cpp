// The program's entry: the start sequence and the table that binds the
// handler names of the window templates to the functions.
#include "mainwindow/boxes.h"
#include "mainwindow/sliders.h"
#include "mainwindow/startup.h"
#include "runtime/runtime.h"
#include "runtime/runtime_internal.h"

#include <windows.h>

namespace {

const HandlerBinding kHandlers[] = {
    {"OnMainCreated", OnMainCreated},
    {"OnDecimalEdited", OnDecimalEdited},
    {"OnRedEdited", OnRedEdited},
    {"OnGreenEdited", OnGreenEdited},
    {"OnBlueEdited", OnBlueEdited},
    {"OnRgbHexEdited", OnRgbHexEdited},
    {"OnValueHexEdited", OnValueHexEdited},
    {"OnRedSliderMoved", OnRedSliderMoved},
    {"OnGreenSliderMoved", OnGreenSliderMoved},
    {"OnBlueSliderMoved", OnBlueSliderMoved},
};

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
    LoadWindowTemplates(kHandlers);
    RegisterExitCallback(ExitRoutine);
    StartupRoutine();
    LoadStartWindow(kMainWindow);
    RunMessageLoop();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunProgram(ModuleEntry); }
