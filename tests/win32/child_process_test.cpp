// The run-time error report ends the process: each case runs in a child (this
// program again, with --child-case=<name>), and the test reads the report's
// box, closes it as the user would, and checks the exit code.
#include "support.h"

#include "runtime/win32/codepage_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Swaps only the first occurrence and works on its own copy, so each case starts from an unchanged
// template.
std::string Replaced(std::string text, std::string_view what, std::string_view with)
{
    const auto at = text.find(what);
    if (at == std::string::npos) {
        // A case whose fault is missing must not pass as that fault.
        std::fprintf(stderr, "the test template no longer holds %.*s\n", static_cast<int>(what.size()), what.data());
        // Exit code 4 is neither the expected 0xFFFFFFFF nor the 2 and 3 of RunChildCase, so a
        // stale search text can be told apart from a missing report.
        std::exit(4);
    }
    return text.replace(at, what.size(), with);
}

// Loads the one JSON text without starting a window, so a case can fail in the loading itself or
// go on with a window that is known but not started.
void LoadOnly(const std::string& json, std::span<const HandlerBinding> handlers = IdleTestHandlers())
{
    LoadWindowTemplatesFrom({&json, 1}, handlers);
}

void Started()
{
    const std::string json = TestWindowJson();
    StartWindow({&json, 1}, IdleTestHandlers(), TestWindow);
}

// The name serves as both the --child-case value and the test's name, so it must be unique and
// hold only letters, digits or underscores. The message is looked for anywhere in the box's text.
struct ChildCase {
    const char* name;
    std::function<void()> run;
    std::u8string_view message;
};

constexpr std::u8string_view kTemplateError = u8"载入窗口模板数据段出错!";
// The window part is real and only the unit part is unknown, so after Started() the lookup fails
// at the unit and not at the window.
constexpr UnitRef kNoSuchUnit{TestWindow, 0x7E57FFFF};

// Both the parent's test list and RunChildCase read this table, so a new row is enough for a new
// case. The lambdas run only in the child. MalformedJson keeps the first 200 characters, which
// leaves the JSON object unclosed.
const ChildCase kChildCases[] = {
    {"MalformedJson", [] { LoadOnly(TestWindowJson().substr(0, 200)); }, kTemplateError},
    {"NotAnObject", [] { LoadOnly("[1, 2, 3]"); }, kTemplateError},
    {"UnknownUnitType", [] { LoadOnly(Replaced(TestWindowJson(), R"("type": "Label")", R"("type": "Slider")")); },
     kTemplateError},
    {"UnknownProperty", [] { LoadOnly(Replaced(TestWindowJson(), R"("border": 3)", R"("borderWidth": 3)")); },
     kTemplateError},
    {"ValueOfTheWrongKind", [] { LoadOnly(Replaced(TestWindowJson(), R"("maxLength": 3)", R"("maxLength": "3a")")); },
     kTemplateError},
    {"UnknownHandler", [] { LoadOnly(TestWindowJson(), IdleTestHandlers().first(4)); }, kTemplateError},
    {"MissingPicture",
     [] {
         // The search text includes the comma, so the added key leaves valid JSON and the
         // picture's name is the only fault.
         LoadOnly(Replaced(TestWindowJson(), R"("type": "PicBox",)",
                           R"("type": "PicBox", "picture": "no_such_picture.gif",)"));
     },
     kTemplateError},
    {"MissingBackPicture",
     [] {
         LoadOnly(Replaced(TestWindowJson(), R"("caption": "TintoraTests",)",
                           R"("caption": "TintoraTests", "backPicture": "no_such_back.gif",)"));
     },
     kTemplateError},
    {"UnknownStartWindow",
     [] {
         // Templates are loaded first, so the failure comes from the unknown window and not from
         // an empty set.
         LoadOnly(TestWindowJson());
         LoadStartWindow(0x7E57FFFF);
     },
     u8"载入启动窗口失败"},
    {"StartWindowTwice",
     [] {
         Started();
         LoadStartWindow(TestWindow);
     },
     u8"载入启动窗口失败"},
    {"ReadMissingProperty",
     [] {
         Started();
         ReadUnitProperty(TestLabel, Property::Content);
     },
     u8"单元没有此属性"},
    {"WriteMissingProperty",
     [] {
         Started();
         // A string is passed for a property the bar lacks. WrongValueType passes one for
         // Position, which the bar has, and so gets the other message.
         WriteUnitProperty(TestBar, Property::Content, std::string("1"));
     },
     u8"单元没有此属性"},
    {"ReadMissingWindowProperty",
     [] {
         Started();
         ReadUnitProperty(TestWindowItem, Property::Content);
     },
     u8"窗口没有此属性"},
    {"ReadMissingUnit",
     [] {
         Started();
         ReadUnitProperty(kNoSuchUnit, Property::Left);
     },
     u8"单元不存在"},
    {"WriteMissingUnit",
     [] {
         Started();
         WriteUnitProperty(kNoSuchUnit, Property::Left, 1);
     },
     u8"单元不存在"},
    {"ReadOfAWindowNotLoaded",
     [] {
         LoadOnly(TestWindowJson());
         // The label exists in the loaded template, but its window was never started, which must
         // be reported differently from a missing unit.
         ReadUnitProperty(TestLabel, Property::Left);
     },
     u8"窗口未载入"},
    {"WrongValueType",
     [] {
         Started();
         WriteUnitProperty(TestBar, Property::Position, std::string("5"));
     },
     u8"属性类型不符"},
    {"DllFunctionNotFound",
     [] {
         // Declaring a missing function is not an error in itself; the report comes when the
         // command is called.
         const DllCommandDeclaration declared[] = {{"comdlg32.dll", "NoSuchFunctionAnywhere"}};
         DeclareDllCommands(declared);
         CallDllCommand(0, nullptr);
     },
     u8"找不到DLL命令"},
    {"DllCommandNotDeclared",
     [] {
         DeclareDllCommands({});
         CallDllCommand(0, nullptr);
     },
     u8"未声明的DLL命令"},
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class RunTimeErrorReport : public ::testing::TestWithParam<ChildCase> {};

// The box is asserted first because the text means nothing without it. The exit code is unsigned,
// so -1 reads as 0xFFFFFFFF.
TEST_P(RunTimeErrorReport, ShowsTheFixedBoxAndEndsWithMinusOne)
{
    const auto& c = GetParam();
    const ChildReport r = RunChild(c.name);
    ASSERT_TRUE(r.boxSeen) << "no box captioned 错误 appeared";
    const std::wstring head = W(u8"运行时出错!");
    EXPECT_EQ(r.text.substr(0, head.size()), head) << Readable(GbkFromWide(r.text));
    EXPECT_NE(r.text.find(W(c.message)), std::wstring::npos) << Readable(GbkFromWide(r.text));
    ASSERT_TRUE(r.exited) << "the child did not end once the box was closed";
    EXPECT_EQ(r.exitCode, 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(ChildProcess, RunTimeErrorReport, ::testing::ValuesIn(kChildCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Returning at all means failure: 2 for a name not in the table, 3 for a case that survived its
// fault. The expected end happens inside run().
int RunChildCase(std::string_view name)
{
    LoadWindowTemplatesFrom({}, {});
    for (const auto& c : kChildCases) {
        if (name != c.name) continue;
        c.run();
        return 3;  // the case was meant to end the process
    }
    return 2;
}
