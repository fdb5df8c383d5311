// The Win32 tests' entry. Started with --child-case=<name> it is the child
// of a test that must watch the process end; the desktop options serve the
// CTest fixture of desktop_holder.h; otherwise it runs the tests.
#include "desktop_holder.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The run time's platform set-up (common controls, COM, its hidden window
// and the input hook) comes with the first template load. Done once tests
// run, so that listing them makes no window.
class RunTimePlatform : public ::testing::Environment {
public:
    void SetUp() override { LoadWindowTemplatesFrom({}, {}); }
};

}  // namespace

int main(int argc, char** argv)
{
    constexpr std::string_view kChild = "--child-case=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kChild.size()) == kChild) return RunChildCase(arg.substr(kChild.size()));
        if (arg == "--hold-desktop") return HoldDesktop(L"desktop-held.marker");
        if (arg == "--release-desktop") return ReleaseDesktop();
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RunTimePlatform);
    return RUN_ALL_TESTS();
}
