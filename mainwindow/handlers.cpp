#include "mainwindow/handlers.h"

#include "mainwindow/about.h"
#include "mainwindow/boxes.h"
#include "mainwindow/shell.h"
#include "mainwindow/sliders.h"
#include "mainwindow/startup.h"
#include "picker/picker.h"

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
    {"StartPickFromButton", StartPickFromButton},
    {"StartPickFromIcon", StartPickFromIcon},
    {"OnPickerCreated", OnPickerCreated},
    {"OnPickerMouseMove", OnPickerMouseMove},
    {"OnPickerPick", OnPickerPick},
    {"OnPickerCancel", OnPickerCancel},
    {"OnMainMouseMove", OnMainMouseMove},
    {"OnPickIconHover", OnPickIconHover},
    {"OnCloseClicked", OnCloseClicked},
    {"OnMinimiseClicked", OnMinimiseClicked},
    {"DragMainWindow", DragMainWindow},
    {"ShowHelpPicture", ShowHelpPicture},
    {"HideHelpPicture", HideHelpPicture},
    {"ShowAbout", ShowAbout},
    {"OnAboutCreated", OnAboutCreated},
    {"DragAboutWindow", DragAboutWindow},
    {"CloseAbout", CloseAbout},
};

}  // namespace

std::span<const HandlerBinding> MainWindowHandlers() { return kHandlers; }
