#include "picker/picker.h"

#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "picker/picker_window_units.h"

Bytes ScreenSnapshot;

namespace {

const Bytes& PickButtonNormal()
{
    static const Bytes bytes = EmbeddedPicture("pick_normal.gif");
    return bytes;
}

const Bytes& PickButtonHover()
{
    static const Bytes bytes = EmbeddedPicture("pick_hover.gif");
    return bytes;
}

const Bytes& PickButtonEmpty()
{
    static const Bytes bytes = EmbeddedPicture("pick_empty.gif");
    return bytes;
}

// Writes the picture only when the unit shows other bytes, so that pointer
// movements do not rebuild and repaint it every time.
void ShowPictureIfOther(UnitRef unit, Property property, const Bytes& picture)
{
    if (ReadBytes(unit, property) != picture) WriteUnitProperty(unit, property, picture);
}

void CaptureAndOpenPicker(std::int32_t waitMs)
{
    WaitMilliseconds(waitMs);
    Bytes capture = CaptureScreen(2);
    // The previous snapshot is let go only now that the new capture exists.
    ScreenSnapshot = std::move(capture);
    LoadWindow(PickerWindow, true);
    // A left or right release has already put the hover picture back; Esc
    // closes the picker in the run time, without a handler, so it is done here.
    ShowPictureIfOther(图形按钮_取色, Property::HoverPicture, PickButtonHover());
}

void EndPick()
{
    WriteUnitProperty(图形按钮_取色, Property::HoverPicture, PickButtonHover());
    DestroyWindowOrUnit(PickerWindowItem, true);
}

}  // namespace

void StartPickFromButton()
{
    WriteUnitProperty(图形按钮_取色, Property::HoverPicture, PickButtonEmpty());
    WriteUnitProperty(图片框_取色, Property::Picture, PickButtonEmpty());
    CaptureAndOpenPicker(5);
}

void StartPickFromIcon()
{
    WriteUnitProperty(图片框_取色, Property::Picture, PickButtonEmpty());
    CaptureAndOpenPicker(1);
}

void OnPickerCreated()
{
    WriteUnitProperty(PickerWindowItem, Property::Left, 0);
    WriteUnitProperty(PickerWindowItem, Property::Top, 0);
    WriteUnitProperty(PickerWindowItem, Property::Width, ScreenWidth());
    WriteUnitProperty(PickerWindowItem, Property::Height, ScreenHeight());
    // The snapshot is lent to the write, which takes the panel's own copy
    // from it: a full-screen block is not copied a second time on the way.
    PropertyValue snapshot = std::move(ScreenSnapshot);
    WriteUnitProperty(画板1, Property::BackPicture, snapshot);
    ScreenSnapshot = std::get<Bytes>(std::move(snapshot));
    WriteUnitProperty(画板1, Property::Left, 0);
    WriteUnitProperty(画板1, Property::Top, 0);
    WriteUnitProperty(画板1, Property::Width, ScreenWidth());
    WriteUnitProperty(画板1, Property::Height, ScreenHeight());
    // Over the preview swatch of the frozen image.
    WriteUnitProperty(画板2, Property::Left,
                      ReadInteger(MainWindowItem, Property::Left) + ReadInteger(标签_预览, Property::Left));
    WriteUnitProperty(画板2, Property::Top,
                      ReadInteger(MainWindowItem, Property::Top) + ReadInteger(标签_预览, Property::Top));
}

void OnPickerMouseMove(MouseArgs args)
{
    WriteUnitProperty(画板2, Property::BackColour, PanelPixelColour(画板1, args.x, args.y));
}

void OnPickerPick(MouseArgs args)
{
    const ColourValue colour = PanelPixelColour(画板1, args.x, args.y);
    RefreshRepresentations(SourceNone, colour);
    EndPick();
}

void OnPickerCancel() { EndPick(); }

void OnMainMouseMove() { ShowPictureIfOther(图片框_取色, Property::Picture, PickButtonNormal()); }

void OnPickIconHover() { ShowPictureIfOther(图片框_取色, Property::Picture, PickButtonHover()); }

void ReleaseSnapshot() { Bytes().swap(ScreenSnapshot); }
