/*
 * Lets the system colour dialog choose the current colour. A click makes sixteen random custom
 * colours, reads the preview's background as the starting colour and passes both to
 * RunColourDialog, which fills the record and calls ChooseColorA by its number. A chosen colour
 * goes to RefreshRepresentations; -1 leaves everything as it was.
 */
#include "mainwindow/colour_dialog.h"

#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// kChooseColorACommand is 0, the place of ChooseColorA in this array, so the order here and that
// constant must change together.
const DllCommandDeclaration kDllCommands[] = {
    {"comdlg32.dll", "ChooseColorA"},
};

}  // namespace

std::span<const DllCommandDeclaration> MainWindowDllCommands() { return kDllCommands; }

ColourValue RunColourDialog(SystemHandle owner, std::optional<ColourValue> initial,
                            std::span<const ColourValue> customColours)
{
    // The dialog may change the custom colours; it changes this copy only.
    std::array<std::uint32_t, 16> custom{};
    // A shorter list leaves the remaining boxes 0, which is black; from a list of 20 the last four
    // are dropped.
    std::copy_n(customColours.begin(), std::min<std::size_t>(customColours.size(), custom.size()), custom.begin());

    ChooseColourRecord record{};
    record.lStructSize = sizeof(ChooseColourRecord);
    record.hwndOwner = owner;
    record.hInstance = nullptr;
    record.rgbResult = static_cast<std::uint32_t>(initial.value_or(0));
    record.lpCustColors = custom.data();
    record.Flags = kRgbInitFlag | kFullOpenFlag;
    record.lCustData = 0;
    record.lpfnHook = nullptr;
    record.lpTemplateName = nullptr;
    // Zero means cancelled as well as failed; -1 can't be mistaken for a colour, since colours end
    // at 0xFFFFFF.
    if (CallDllCommand(kChooseColorACommand, &record) == 0) return -1;
    return static_cast<ColourValue>(record.rgbResult);
}

void ChooseColourWithDialog()
{
    std::vector<ColourValue> customColours(16, 0);
    for (ColourValue& entry : customColours) {
        SetRandomSeed();
        const std::int32_t red = RandomNumber(0, 255);
        const std::int32_t green = RandomNumber(0, 255);
        const std::int32_t blue = RandomNumber(0, 255);
        entry = RgbColour(red, green, blue);
    }
    const SystemHandle owner = WindowHandle(MainWindowItem);
    const ColourValue initial = ReadInteger(标签_预览, Property::BackColour);
    const ColourValue result = RunColourDialog(owner, initial, customColours);
    if (result != -1) RefreshRepresentations(SourceNone, result);
}
