// What the check decides from any body: the status link only with a
// non-empty caption, the prompt only when the site field reads 网易, every
// text it hands on taken from the body before its first zero byte, and the
// prompt's fixed pieces around the newest version.
#include "fuzz_check.h"
#include "runtime/codepage.h"
#include "update/update_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    const UpdateDecision d = DecideUpdate(std::span<const std::byte>(bytes, size));

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string visible(text.c_str());  // up to the first zero byte
    static const std::string siteTag = Gbk(u8"网易"), siteStart = Gbk(u8"网站#"), siteEnd = Gbk(u8"#网站");
    static const std::string newestStart = Gbk(u8"新版#"), newestEnd = Gbk(u8"#新版");
    const bool sitePasses = TextBetweenMarkers(visible, siteStart, siteEnd) == siteTag;
    if (!sitePasses) {
        FUZZ_CHECK(!d.statusLink && !d.newerVersion);
        return 0;
    }
    const auto within = [&](const std::string& part) { return visible.find(part) != std::string::npos; };
    if (d.statusLink) {
        FUZZ_CHECK(!d.statusLink->caption.empty());
        FUZZ_CHECK(within(d.statusLink->caption) && within(d.statusLink->target));
    }
    if (d.newerVersion) {
        static const std::string head = Gbk(u8"发现新版本 \r\n当前版本：1.3\r\n最新版本：");
        static const std::string tail = Gbk(u8"\r\n点确定查看详情！");
        const std::string& prompt = d.newerVersion->prompt;
        FUZZ_CHECK(prompt.size() >= head.size() + tail.size());
        FUZZ_CHECK(prompt.compare(0, head.size(), head) == 0);
        FUZZ_CHECK(prompt.compare(prompt.size() - tail.size(), tail.size(), tail) == 0);
        const std::string newest = prompt.substr(head.size(), prompt.size() - head.size() - tail.size());
        FUZZ_CHECK(newest != CurrentVersionText && within(newest));
        FUZZ_CHECK(within(d.newerVersion->releaseAddress));
    } else {
        FUZZ_CHECK(TextBetweenMarkers(visible, newestStart, newestEnd) == CurrentVersionText);
    }
    return 0;
}
