// A link hands its target to the shell only when it is a well-formed http or
// https address. Wine's shell passes web addresses to the browsers listed in
// the registry; the test lists a script of its own that records each call.
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr WindowId LinkWindow = 0x7E5A0001;
constexpr UnitRef LinkUnit{LinkWindow, 0x7E5A0010};

const std::string kLinkJson = R"({
 "name": "Links", "id": "0x7E5A0001", "item": "0x7E5A0000", "width": 200, "height": 60, "caption": "TintoraLinks",
 "units": [
  {"name": "链接", "id": "0x7E5A0010", "type": "HyperLinker", "left": 10, "top": 10, "width": 150, "height": 14,
   "caption": "link", "linkTarget": "https://example.com/"}
 ]
})";

const wchar_t kBrowserKey[] = L"Software\\Wine\\WineBrowser";

std::string Recorded(const std::wstring& log)
{
    std::ifstream in{std::filesystem::path(log)};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* script = std::getenv("TINTORA_TEST_BROWSER");
        if (!script || !*script) GTEST_SKIP() << "no recording browser (set TINTORA_TEST_BROWSER)";
        const std::string unixPath = script;
        std::wstring windowsPath = L"Z:";
        for (const char c : unixPath) windowsPath += c == '/' ? L'\\' : static_cast<wchar_t>(c);
        log_ = windowsPath + L".log";
        ::DeleteFileW(log_.c_str());
        DWORD size = sizeof(saved_);
        hadBrowsers_ = ::RegGetValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", RRF_RT_REG_SZ, nullptr, saved_,
                                      &size) == ERROR_SUCCESS;
        const std::wstring value(unixPath.begin(), unixPath.end());
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", REG_SZ, value.c_str(),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        StartWindow({&kLinkJson, 1}, {}, LinkWindow);
    }
    void TearDown() override
    {
        ResetRunTimeForTests();
        if (log_.empty()) return;
        if (hadBrowsers_)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", REG_SZ, saved_,
                              static_cast<DWORD>((wcslen(saved_) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers");
    }

    // Presses the left button on the link and waits up to `ms` for the
    // browser to record anything.
    std::string PressAndWait(const std::string& target, int ms)
    {
        WriteUnitProperty(LinkUnit, Property::LinkTarget, target);
        ::SendMessageW(Hwnd(LinkUnit), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::SendMessageW(Hwnd(LinkUnit), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string got;
        while ((got = Recorded(log_)).empty() && std::chrono::steady_clock::now() < end) {
            PumpMessagesForTests();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }

    std::wstring log_;
    wchar_t saved_[1024] = {};
    bool hadBrowsers_ = false;
};

TEST_F(Links, AWebAddressReachesTheBrowser)
{
    EXPECT_EQ(PressAndWait("https://example.com/a?b=c", 10000), "https://example.com/a?b=c\n");
}

TEST_F(Links, NothingElseIsHandedToTheShell)
{
    const char* const hostile[] = {
        "file:///C:/windows/system32/winver.exe",
        "C:\\windows\\system32\\winver.exe",
        "\\\\server\\share\\x.exe",
        "ms-settings:",
        "search-ms:query=x",
        "javascript:alert(1)",
        "http://user:secret@example.com/",
        "https://example.com/\r\nwinver.exe",
        "",
    };
    for (const char* target : hostile) {
        SCOPED_TRACE(target);
        EXPECT_EQ(PressAndWait(target, 700), "");
    }
    // The same link still opens a good address afterwards, so the silence
    // above is the check's, not a broken browser's.
    EXPECT_EQ(PressAndWait("http://example.com/", 10000), "http://example.com/\n");
}

}  // namespace
