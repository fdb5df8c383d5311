// Random texts, typed and pasted into the six boxes: whatever the bytes (ASCII,
// GBK double-byte characters, lone lead bytes), each change is answered by a
// refresh or by the balloon or by nothing, never by both, and every form the
// user has not left text in agrees with the preview's colour.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "runtime/win32/codepage_win32.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

struct BoxInfo {
    UnitRef box;
    bool channel;
};

const BoxInfo kBoxes[] = {
    {编辑框_10, false}, {编辑框_R, true}, {编辑框_G, true}, {编辑框_B, true}, {编辑框_16R, false}, {编辑框_16B, false},
};

std::string BoxText(const Forms& f, std::size_t i)
{
    switch (i) {
    case 0: return f.decimal;
    case 1: return f.red;
    case 2: return f.green;
    case 3: return f.blue;
    case 4: return f.rgbHex;
    default: return f.valueHex;
    }
}

// Bytes of the kinds the boxes meet, weighted toward what makes a valid text.
std::string RandomBytes(std::mt19937& rng)
{
    static const std::string kAscii = "0123456789-#  +abcdefABCDEFgx.\t";
    static const char* const kDoubleByte[] = {
        "\xA3\xB0", "\xA3\xB1", "\xA3\xB5", "\xA3\xB9",  // full-width digits
        "\xA3\xAD", "\xA3\xA3", "\xA1\xA1",              // full-width minus, number sign, space
        "\xA3\xC1", "\xB0\xA1",                          // a full-width letter, a Chinese character
    };
    std::string out;
    const unsigned length = rng() % 10;
    for (unsigned i = 0; i < length; ++i) {
        const unsigned kind = rng() % 10;
        if (kind < 6) out += kAscii[rng() % kAscii.size()];
        else if (kind < 9) out += kDoubleByte[rng() % std::size(kDoubleByte)];
        else out += static_cast<char>(0x81 + rng() % 0x7E);  // a lead byte with no proper second byte
    }
    return out;
}

class RandomInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        handlers_ = RecordingHandlers(MainWindowHandlers(), /*passThrough=*/true);
        const std::string json = MainWindowTemplateJson();
        StartWindow({&json, 1}, handlers_, MainWindow);
    }
    void TearDown() override { ResetRunTimeForTests(); }

    std::vector<HandlerBinding> handlers_;
};

TEST_F(RandomInput, EveryFormNotLeftByTheUserAgreesWithThePreview)
{
    std::mt19937 rng(20230613u);
    std::array<bool, std::size(kBoxes)> userText{};  // the box holds what the user left there
    int refreshes = 0, balloons = 0;
    for (int edit = 0; edit < 400; ++edit) {
        const std::size_t i = rng() % std::size(kBoxes);
        const HWND h = Hwnd(kBoxes[i].box);
        const std::string bytes = RandomBytes(rng);
        const std::wstring text = WideFromGbk(bytes);
        SCOPED_TRACE("edit " + std::to_string(edit) + " of box " + std::to_string(i) + ": \"" + Readable(bytes) + "\"");

        PostInputAndPump(h, WM_KEYDOWN, VK_CONTROL, 1);  // hides the balloon, as any key does
        ASSERT_FALSE(Balloon(气球提示框1).visible);
        RecordedCalls().clear();
        switch (rng() % 4) {
        case 0:  // a paste over everything
            ::SendMessageW(h, EM_SETSEL, 0, -1);
            UserPastes(h, text);
            break;
        case 1:  // a paste at the caret
            UserPastes(h, text);
            break;
        case 2:  // the text replaced at once
            UserReplacesAll(h, text);
            break;
        default:  // one typed character, or Backspace
            UserTypes(h, text.empty() ? std::wstring(1, L'\b') : text.substr(0, 1));
            break;
        }
        PumpMessagesForTests();

        std::size_t own = 0;
        bool refreshed = false;
        for (const auto& call : RecordedCalls()) {
            if (call.updatingFlag) refreshed = true;
            else ++own;
        }
        const bool balloon = Balloon(气球提示框1).visible;
        ASSERT_LE(own, 1u) << "one change, one event";
        EXPECT_FALSE(refreshed && balloon);
        if (own == 0) {
            EXPECT_FALSE(refreshed || balloon) << "no change, no answer";
        }
        EXPECT_EQ(UpdatingFlag, 0);
        refreshes += refreshed;
        balloons += balloon;

        if (own == 1) {
            if (refreshed)
                for (std::size_t j = 0; j < std::size(kBoxes); ++j)
                    if (!(kBoxes[i].channel && kBoxes[j].channel)) userText[j] = false;
            userText[i] = true;
        }
        const Forms now = ReadForms();
        ASSERT_GE(now.preview, 0);
        ASSERT_LE(now.preview, 16777215);
        const Forms want = FormsOf(now.preview);
        EXPECT_EQ(now.bar1, want.bar1);
        EXPECT_EQ(now.bar2, want.bar2);
        EXPECT_EQ(now.bar3, want.bar3);
        EXPECT_EQ(now.swatchRed, want.swatchRed);
        EXPECT_EQ(now.swatchGreen, want.swatchGreen);
        EXPECT_EQ(now.swatchBlue, want.swatchBlue);
        for (std::size_t j = 0; j < std::size(kBoxes); ++j)
            if (!userText[j]) {
                EXPECT_EQ(Readable(BoxText(now, j)), Readable(BoxText(want, j))) << "box " << j;
            }
        if (HasFailure()) break;
    }
    // The mix must exercise both answers, or it tests nothing.
    EXPECT_GT(refreshes, 20);
    EXPECT_GT(balloons, 20);
}

}  // namespace
