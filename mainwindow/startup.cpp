#include "mainwindow/startup.h"

#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

void OnMainCreated()
{
    // No picture reads as empty data, which leaves the window rectangular.
    const Bytes picture = ReadBytes(MainWindowItem, Property::BackPicture);
    SetWindowShape(MainWindowItem, picture);
    SetThemedStyle(3);
    SetUnitFocus(标签_预览);
    RefreshRepresentations(SourceNone, 0x1EE1B0);
}
