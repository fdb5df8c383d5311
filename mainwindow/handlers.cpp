/*
 * Joins the window templates to the code: a template gives a handler as text, and this table turns
 * that text into a function from the startup, box, slider, picker, history, dialog, shell or about
 * code. It holds no state and runs nothing itself; the table is handed out as a span for whoever
 * loads the templates.
 */
#include "mainwindow/handlers.h"

#include "mainwindow/about.h"
#include "mainwindow/boxes.h"
#include "mainwindow/colour_dialog.h"
#include "mainwindow/history.h"
#include "mainwindow/shell.h"
#include "mainwindow/sliders.h"
#include "mainwindow/startup.h"
#include "picker/picker.h"

namespace {

// The text in a row has to equal the name written in the template, so renaming a function means
// changing its row and the template together. Functions with and without MouseArgs stand side by
// side, as HandlerBinding takes both forms. The swatch rows run 1 2 3, 6 5 4, 9 8 7, the reading
// order on the window.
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
    {"StoreInNextHistorySlot", StoreInNextHistorySlot},
    {"StoreInSwatch_预览1", StoreInSwatch_预览1},
    {"StoreInSwatch_预览2", StoreInSwatch_预览2},
    {"StoreInSwatch_预览3", StoreInSwatch_预览3},
    {"StoreInSwatch_预览6", StoreInSwatch_预览6},
    {"StoreInSwatch_预览5", StoreInSwatch_预览5},
    {"StoreInSwatch_预览4", StoreInSwatch_预览4},
    {"StoreInSwatch_预览9", StoreInSwatch_预览9},
    {"StoreInSwatch_预览8", StoreInSwatch_预览8},
    {"StoreInSwatch_预览7", StoreInSwatch_预览7},
    {"RecallSwatch_预览1", RecallSwatch_预览1},
    {"RecallSwatch_预览2", RecallSwatch_预览2},
    {"RecallSwatch_预览3", RecallSwatch_预览3},
    {"RecallSwatch_预览6", RecallSwatch_预览6},
    {"RecallSwatch_预览5", RecallSwatch_预览5},
    {"RecallSwatch_预览4", RecallSwatch_预览4},
    {"RecallSwatch_预览9", RecallSwatch_预览9},
    {"RecallSwatch_预览8", RecallSwatch_预览8},
    {"RecallSwatch_预览7", RecallSwatch_预览7},
    {"ChooseColourWithDialog", ChooseColourWithDialog},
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

// The span points into the constant array above, which lives as long as the program, so a caller
// may keep it.
std::span<const HandlerBinding> MainWindowHandlers() { return kHandlers; }
