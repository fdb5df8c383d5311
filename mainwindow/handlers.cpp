#include "mainwindow/handlers.h"

#include "mainwindow/boxes.h"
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
};

}  // namespace

std::span<const HandlerBinding> MainWindowHandlers() { return kHandlers; }
