// Pictures: the embedded decoder gives the pixels the system's decoder gives
// for every picture the program carries; equal bytes share one decode; bytes
// that are no picture draw nothing and still read back unchanged.
#include "support.h"

#include "runtime/win32/runtime_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> EmbeddedPictureNames()
{
    std::vector<std::wstring> names;
    ::EnumResourceNamesW(nullptr, RT_RCDATA, [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR lp) -> BOOL {
        if (IS_INTRESOURCE(name)) return TRUE;
        const std::wstring n = name;
        for (const wchar_t* end : {L"_GIF", L"_BMP", L"_ICO"})
            if (n.size() > 4 && n.compare(n.size() - 4, 4, end) == 0)
                reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(n);
        return TRUE;
    }, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// What reaches the screen: premultiplied, so a fully transparent pixel is
// the same whatever colour it keeps.
std::uint32_t Shown(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    return a == 0 ? 0 : argb;
}

TEST(Pictures, EveryEmbeddedPictureDecodesAsTheSystemDecodesIt)
{
    const auto names = EmbeddedPictureNames();
    ASSERT_GE(names.size(), 15u) << "the artwork is embedded in the test program";
    for (const auto& name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const Bytes data = ResourceBytes(name);
        DecodedPixels ours, system;
        ASSERT_TRUE(DecodePicture(data, ours));
        ASSERT_TRUE(DecodePictureWithSystem(data, system));
        ASSERT_EQ(ours.width, system.width);
        ASSERT_EQ(ours.height, system.height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < ours.argb.size(); ++i)
            if (Shown(ours.argb[i]) != Shown(system.argb[i])) ++differing;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(Pictures, EqualBytesShareOneDecodeAndReadBackUnchanged)
{
    const Bytes data = PictureResource("thumb_rest.gif");
    const Picture first(data), second(data);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.pixels().argb.data(), second.pixels().argb.data()) << "decoded once";
    EXPECT_EQ(first.bytes(), data);
    EXPECT_EQ(second.width(), 11);
    EXPECT_EQ(second.height(), 17);
    const Picture other(PictureResource("thumb_drag.gif"));
    EXPECT_NE(other.pixels().argb.data(), first.pixels().argb.data());
}

TEST(Pictures, BytesThatAreNoPictureDrawNothingAndReadBackUnchanged)
{
    const Bytes gif = PictureResource("close_normal.gif");
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes{std::byte{'h'}, std::byte{'i'}}},
        {"a GIF cut after its header", Bytes(gif.begin(), gif.begin() + 20)},
        {"a BMP signature alone", Bytes{std::byte{'B'}, std::byte{'M'}, std::byte{0}, std::byte{0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture p(c.data);
        EXPECT_TRUE(p.empty());
        EXPECT_EQ(p.width(), 0);
        EXPECT_EQ(p.bytes(), c.data);
        WindowDC screen(nullptr);
        p.Draw(screen.get(), 0, 0);  // draws nothing, fails nothing
    }
}

}  // namespace
