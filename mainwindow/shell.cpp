#include "mainwindow/shell.h"

#include "mainwindow/main_window_units.h"

namespace {

// The window messages the program sends its own windows.
constexpr std::uint32_t kSysCommand = 0x0112;      // WM_SYSCOMMAND
constexpr std::uintptr_t kMinimiseCommand = 0xF021;  // the system ignores the low four bits: SC_MINIMIZE
constexpr std::uint32_t kNcLeftButtonDown = 0x00A1;  // WM_NCLBUTTONDOWN
constexpr std::uintptr_t kHitCaption = 2;            // HTCAPTION

// Places of the 96-DPI design: written at the window's DPI, as the template's
// own places are made.
constexpr std::int32_t kHelpShownLeft = 4;
constexpr std::int32_t kHelpParkedLeft = -500;

}  // namespace

void DragByTitle(UnitRef window) { SendUnitMessage(window, kNcLeftButtonDown, kHitCaption, 0); }

// The close request is posted: the window goes when the loop takes it, and
// with no window left the loop ends with 0.
void OnCloseClicked() { DestroyWindowOrUnit(MainWindowItem); }

void OnMinimiseClicked() { SendUnitMessage(MainWindowItem, kSysCommand, kMinimiseCommand, 0); }

void DragMainWindow(MouseArgs) { DragByTitle(MainWindowItem); }

void ShowHelpPicture(MouseArgs)
{
    WriteUnitProperty(图片框_说明, Property::Left, ScaledPixels(MainWindowItem, kHelpShownLeft));
}

void HideHelpPicture(MouseArgs)
{
    WriteUnitProperty(图片框_说明, Property::Left, ScaledPixels(MainWindowItem, kHelpParkedLeft));
}
