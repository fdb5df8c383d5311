// The system colour dialog behind 图形按钮_选色.
#pragma once

#include "colour/colour.h"
#include "runtime/runtime.h"

#include <cstdint>
#include <optional>
#include <span>

// The dialog's record as ChooseColorA takes it, field for field in the
// system's own layout (pointer-sized handles and addresses), so that its size
// is the one the system checks: 36 bytes in a 32-bit program, 72 in a 64-bit one.
struct ChooseColourRecord {
    std::uint32_t lStructSize;
    SystemHandle hwndOwner;
    SystemHandle hInstance;
    std::uint32_t rgbResult;
    std::uint32_t* lpCustColors;
    std::uint32_t Flags;
    std::intptr_t lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
};

inline constexpr std::uint32_t kRgbInitFlag = 1;   // CC_RGBINIT: open on rgbResult
inline constexpr std::uint32_t kFullOpenFlag = 2;  // CC_FULLOPEN: custom-colour part open
// The number of ChooseColorA in the program's declared commands.
inline constexpr std::int32_t kChooseColorACommand = 0;

// The system functions the program declares: ChooseColorA of comdlg32.dll.
std::span<const DllCommandDeclaration> MainWindowDllCommands();

// Opens the dialog modal to owner with the colour selected and the custom
// colours' first sixteen in its boxes; the chosen colour, or -1 when the user
// cancelled or the dialog could not be shown.
ColourValue RunColourDialog(SystemHandle owner, std::optional<ColourValue> initial = std::nullopt,
                            std::span<const ColourValue> customColours = {});

void ChooseColourWithDialog();
