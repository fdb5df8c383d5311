// A window moved to a display of another DPI (WM_DPICHANGED): it takes the
// suggested rectangle, and its units, fonts, shape and the balloon's point
// follow, without drift when it comes back.
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class DpiChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string json = MainWindowTemplateJson();
        StartWindow({&json, 1}, MainWindowHandlers(), MainWindow);
    }
    void TearDown() override { ResetRunTimeForTests(); }

    // What the system sends as the window crosses to a display of this DPI.
    static void MoveToDpi(int dpi, RECT suggested)
    {
        ::SendMessageW(Hwnd(MainWindowItem), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    static std::array<std::int32_t, 4> Place(UnitRef u)
    {
        return {ReadInteger(u, Property::Left), ReadInteger(u, Property::Top), ReadInteger(u, Property::Width),
                ReadInteger(u, Property::Height)};
    }

    static LONG FontHeight(UnitRef box)
    {
        LOGFONTW lf{};
        const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(Hwnd(box), WM_GETFONT, 0, 0));
        EXPECT_NE(font, nullptr);
        ::GetObjectW(font, sizeof(lf), &lf);
        return lf.lfHeight;
    }

    // Which of these window points the window's shape keeps.
    static std::vector<bool> InShape(std::initializer_list<POINT> points)
    {
        UniqueRegion rgn(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(::GetWindowRgn(Hwnd(MainWindowItem), rgn.get()), ERROR);
        std::vector<bool> in;
        for (const POINT p : points) in.push_back(::PtInRegion(rgn.get(), p.x, p.y) != FALSE);
        return in;
    }
};

TEST_F(DpiChange, EverythingFollowsTo144AndBackTo96)
{
    RECT start{};
    ::GetWindowRect(Hwnd(MainWindowItem), &start);
    ASSERT_EQ(start.right - start.left, 329);
    EXPECT_EQ(FontHeight(编辑框_R), -12);

    const RECT big{start.left - 80, start.top - 60, start.left - 80 + 494, start.top - 60 + 410};
    MoveToDpi(144, big);
    RECT now{};
    ::GetWindowRect(Hwnd(MainWindowItem), &now);
    EXPECT_EQ((std::array{now.left, now.top, now.right, now.bottom}), (std::array{big.left, big.top, big.right, big.bottom}));
    EXPECT_EQ(Place(MainWindowItem), (std::array<std::int32_t, 4>{big.left, big.top, 494, 410}));
    // 255, 51, 62 x 60 and, inside the group box, 41, 60, 32 x 17 at 1.5.
    EXPECT_EQ(Place(标签_预览), (std::array<std::int32_t, 4>{383, 77, 93, 90}));
    EXPECT_EQ(Place(编辑框_R), (std::array<std::int32_t, 4>{62, 90, 48, 26}));
    RECT box{};
    ::GetWindowRect(Hwnd(编辑框_R), &box);
    EXPECT_EQ(box.right - box.left, 48);
    EXPECT_EQ(FontHeight(编辑框_R), -18);
    // The shape is the scaled picture's: the corners still go, the edges stay.
    EXPECT_EQ(InShape({{0, 0}, {493, 0}, {0, 409}, {493, 409}, {247, 0}, {0, 205}, {493, 205}, {247, 409}}),
              (std::vector<bool>{false, false, false, false, true, true, true, true}));

    // The balloon's point: the window's left + the box's left + 30 (and top + 40), in pixels of this display.
    UserReplacesAll(Hwnd(编辑框_R), L"300");
    const BalloonState tip = Balloon(气球提示框1);
    ASSERT_TRUE(tip.visible);
    const POINT point{big.left + 62 + 45, big.top + 90 + 60};
    EXPECT_TRUE(::PtInRect(&box, point)) << "the point lies in the box";
    RECT around = tip.rect;
    ::InflateRect(&around, 3, 3);
    EXPECT_TRUE(::PtInRect(&around, point)) << "balloon at " << tip.rect.left << "," << tip.rect.top;

    // Back again: the template's own places, with no rounding left over.
    MoveToDpi(96, start);
    const WindowTemplate* t = FindWindowTemplate(MainWindow);
    ASSERT_NE(t, nullptr);
    for (const UnitTemplate& u : t->units) {
        SCOPED_TRACE(Readable(u.name));
        EXPECT_EQ(Place({MainWindow, u.id}), (std::array{u.left, u.top, u.width, u.height}));
    }
    EXPECT_EQ(FontHeight(编辑框_R), -12);
    EXPECT_EQ(InShape({{0, 0}, {1, 0}, {0, 1}, {328, 272}, {327, 272}}),
              (std::vector<bool>{false, true, true, false, true}));
}

}  // namespace
