#include "mainwindow/about.h"

#include "mainwindow/about_window_units.h"
#include "mainwindow/shell.h"

// Returns once the window has closed; the main window is disabled meanwhile
// and its timers still tick inside the nested loop.
void ShowAbout(MouseArgs) { LoadWindow(AboutWindow, /*modal=*/true); }

void OnAboutCreated()
{
    // No picture reads as empty data, which leaves the window rectangular.
    const Bytes picture = ReadBytes(AboutWindowItem, Property::BackPicture);
    SetWindowShape(AboutWindowItem, picture);
}

void DragAboutWindow(MouseArgs) { DragByTitle(AboutWindowItem); }

void CloseAbout() { DestroyWindowOrUnit(AboutWindowItem); }
