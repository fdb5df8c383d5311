// SetWindowShape: the window keeps exactly the pixels of its picture whose
// colour differs from the transparent one.
#include "support.h"

#include "runtime/win32/runtime_win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 24-bit bottom-up BMP file; pixels row-major from the top, as 0xRRGGBB.
Bytes Bmp(int width, int height, const std::vector<std::uint32_t>& rgb)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16. Widths of 8 and 16 give 24 and 48 without padding.
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
    const std::uint32_t offset = 14 + 40;
    // Header fields that are not written below must be zero, among them the compression field at
    // offset 30, where 0 means uncompressed.
    Bytes b(offset + dataSize);
    // The fields after the two-byte signature are not aligned for 32-bit access, so the values are
    // copied bytewise. The little-endian order of the platform is the one the format asks for.
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    b[0] = std::byte{'B'};
    b[1] = std::byte{'M'};
    put32(2, offset + dataSize);
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height declares the rows as bottom-up, which the row calculation below has to
    // match.
    put32(22, static_cast<std::uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        // With a height of 12, the top row y = 0 goes to stored row 11 and y = 11 to stored row 0.
        std::byte* row = b.data() + offset + static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb[static_cast<std::size_t>(y * width + x)];
            // The format stores blue first, so 0x563412 becomes the bytes 12 34 56.
            row[x * 3 + 0] = std::byte(p & 0xFF);
            row[x * 3 + 1] = std::byte((p >> 8) & 0xFF);
            row[x * 3 + 2] = std::byte((p >> 16) & 0xFF);
        }
    }
    return b;
}

class WindowShape : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string json = TestWindowJson();
        StartWindow({&json, 1}, IdleTestHandlers(), TestWindow);
    }
    void TearDown() override
    {
        if (rgn_) ::DeleteObject(rgn_);
        ResetRunTimeForTests();
    }

    // The window's region now, or nullptr when it has none.
    HRGN Region()
    {
        // The fixture owns the region and frees the previous one here, so a handle from an earlier
        // call is no longer valid after the next call.
        if (rgn_) ::DeleteObject(rgn_);
        rgn_ = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies into a region that must already exist, hence the empty one above. It
        // returns ERROR for a window without a region, which becomes nullptr here.
        if (::GetWindowRgn(UnitHandle(TestWindowItem), rgn_) == ERROR) {
            ::DeleteObject(rgn_);
            rgn_ = nullptr;
        }
        return rgn_;
    }

    // The first GetRegionData call only asks for the size needed. The rectangles of a region do
    // not overlap, so the sum of their areas is the number of pixels kept; -1 for a failed read
    // matches no expected area.
    static long Area(HRGN rgn)
    {
        const DWORD size = ::GetRegionData(rgn, 0, nullptr);
        std::vector<std::byte> buf(size);
        auto* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (!::GetRegionData(rgn, size, data)) return -1;
        long area = 0;
        const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD i = 0; i < data->rdh.nCount; ++i) area += (r[i].right - r[i].left) * (r[i].bottom - r[i].top);
        return area;
    }

    HRGN rgn_ = nullptr;
};

TEST_F(WindowShape, TheMainBackgroundLosesExactlyItsFourCorners)
{
    ASSERT_TRUE(SetWindowShape(TestWindowItem, ResourceBytes(L"MAIN_BACK_GIF")));
    HRGN rgn = Region();
    ASSERT_NE(rgn, nullptr);
    // The picture is 329 by 273, so its last column is 328 and its last row 272. The points after
    // these are the direct neighbours of each corner, which must survive, so just one pixel is cut
    // at each.
    for (const POINT p : {POINT{0, 0}, POINT{328, 0}, POINT{0, 272}, POINT{328, 272}})
        EXPECT_FALSE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    for (const POINT p : {POINT{1, 0}, POINT{0, 1}, POINT{327, 0}, POINT{328, 1}, POINT{0, 271}, POINT{1, 272},
                          POINT{327, 272}, POINT{328, 271}, POINT{164, 136}})
        EXPECT_TRUE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    RECT box{};
    ::GetRgnBox(rgn, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    // Right and bottom are exclusive, and the box still covers the whole picture because other
    // pixels of the outer rows and columns remain.
    EXPECT_EQ(box.right, 329);
    EXPECT_EQ(box.bottom, 273);
    EXPECT_EQ(Area(rgn), 329 * 273 - 4);
}

TEST_F(WindowShape, WhitePixelsInsideCutHoles)
{
    constexpr int w = 16, h = 12;
    std::vector<std::uint32_t> px(w * h, 0x808080);
    // Covers two opposite corners, a run of two neighbouring pixels and a single one in the
    // interior. The five holes leave 16 * 12 - 5 = 187 pixels.
    const POINT white[] = {{0, 0}, {5, 3}, {6, 3}, {7, 8}, {15, 11}};
    for (const POINT p : white) px[p.y * w + p.x] = 0xFFFFFF;
    ASSERT_TRUE(SetWindowShape(TestWindowItem, Bmp(w, h, px)));
    HRGN rgn = Region();
    ASSERT_NE(rgn, nullptr);
    for (const POINT p : white) EXPECT_FALSE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    for (const POINT p : {POINT{1, 0}, POINT{4, 3}, POINT{7, 3}, POINT{7, 7}, POINT{14, 11}})
        EXPECT_TRUE(::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(Area(rgn), w * h - 5);
}

TEST_F(WindowShape, APictureWithoutPureWhiteIsARectangle)
{
    constexpr int w = 16, h = 12;
    std::vector<std::uint32_t> px(w * h, 0xF1F1F1);
    px[0] = 0xFEFFFF;  // near white is not white
    px[w - 1] = 0xFFFEFF;
    px[w * h - 1] = 0xFFFFFE;
    ASSERT_TRUE(SetWindowShape(TestWindowItem, Bmp(w, h, px)));
    HRGN rgn = Region();
    ASSERT_NE(rgn, nullptr);
    RECT box{};
    // SIMPLEREGION means a single rectangle, so not one pixel was cut out.
    EXPECT_EQ(::GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_EQ(box.right - box.left, w);
    EXPECT_EQ(box.bottom - box.top, h);
    EXPECT_EQ(Area(rgn), w * h);
}

TEST_F(WindowShape, TheTransparentColourIsAColourValue)
{
    constexpr int w = 8, h = 8;
    std::vector<std::uint32_t> px(w * h, 0x808080);
    px[2 * w + 2] = 0x563412;  // red 0x56, green 0x34, blue 0x12: the colour value 0x123456
    px[3 * w + 3] = 0xFFFFFF;
    ASSERT_TRUE(SetWindowShape(TestWindowItem, Bmp(w, h, px), 0x123456));
    HRGN rgn = Region();
    ASSERT_NE(rgn, nullptr);
    EXPECT_FALSE(::PtInRegion(rgn, 2, 2));
    EXPECT_TRUE(::PtInRegion(rgn, 3, 3)) << "white stays when another colour is transparent";
    EXPECT_EQ(Area(rgn), w * h - 1);
}

TEST_F(WindowShape, EmptyOrUndecodableDataChangesNothing)
{
    // Refused data is tried twice, first on a window without a region and then on one that has a
    // shape. A failed call must neither add a region nor remove the one in place, which keeps 8 *
    // 8 - 1 = 63 pixels.
    EXPECT_FALSE(SetWindowShape(TestWindowItem, Bytes{}));
    EXPECT_EQ(Region(), nullptr) << "a window without a shape keeps none";

    std::vector<std::uint32_t> px(8 * 8, 0x808080);
    px[0] = 0xFFFFFF;
    ASSERT_TRUE(SetWindowShape(TestWindowItem, Bmp(8, 8, px)));
    ASSERT_NE(Region(), nullptr);
    EXPECT_EQ(Area(Region()), 63);

    EXPECT_FALSE(SetWindowShape(TestWindowItem, Bytes{}));
    EXPECT_EQ(Area(Region()), 63);
    const Bytes junk(64, std::byte{0x42});
    EXPECT_FALSE(SetWindowShape(TestWindowItem, junk));
    EXPECT_EQ(Area(Region()), 63);
}

}  // namespace
