/*
 * Cuts marked fields out of the downloaded text and turns them into a decision, touching no
 * window. DecideUpdate builds GBK markers with FieldOf, pulls each value through Read and
 * TextBetweenMarkers, and fills in the decision only after the site field matches.
 */
#include "update/update_text.h"

#include "runtime/codepage.h"
#include "text/text.h"

#include <cstdint>

std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker, std::string_view endMarker)
{
    const std::int32_t s = FindText(text, startMarker);
    if (s == -1) return {};
    const std::int64_t start = std::int64_t{s} + TextLength(startMarker);
    // Searches from the beginning, not from start, so -1 or an earlier match makes count negative.
    // For 网站#网易#网站, s is 1, start is 6 and e is 10, which returns the four bytes of 网易.
    const std::int64_t e = FindText(text, endMarker);
    const std::int64_t count = e - start;
    if (count <= 0) return {};
    return MiddleText(text, static_cast<std::int32_t>(start), static_cast<std::int32_t>(count));
}

namespace {

struct Field {
    std::string start;
    std::string end;
};

Field FieldOf(std::u8string_view tagWord)
{
    const std::string tag = Gbk(tagWord);
    return {tag + "#", "#" + tag};
}

std::string Read(std::string_view text, const Field& field)
{
    return TextBetweenMarkers(text, field.start, field.end);
}

}  // namespace

UpdateDecision DecideUpdate(std::span<const std::byte> body)
{
    static const Field site = FieldOf(u8"网站");
    static const Field status = FieldOf(u8"状态");
    static const Field address = FieldOf(u8"网址");
    static const Field newest = FieldOf(u8"新版");
    static const Field release = FieldOf(u8"发布");
    static const std::string siteTag = Gbk(u8"网易");
    static const std::string promptHead = Gbk(u8"发现新版本 \r\n当前版本：") + std::string(CurrentVersionText) +
                                          Gbk(u8"\r\n最新版本：");
    static const std::string promptTail = Gbk(u8"\r\n点确定查看详情！");

    const std::string text = ToText(body);
    UpdateDecision decision;
    // A missing site field reads as empty, so it also stops here with both results unset.
    if (Read(text, site) != siteTag) return decision;

    const std::string statusText = Read(text, status);
    const std::string addressText = Read(text, address);
    const std::string newestVersion = Read(text, newest);
    const std::string releaseAddress = Read(text, release);

    if (!statusText.empty()) decision.statusLink = StatusLink{statusText, addressText};
    // Compares text, not version order, so 1.2 gives a notice just as 1.4 does.
    if (newestVersion != CurrentVersionText) {
        decision.newerVersion = NewerVersionNotice{promptHead + newestVersion + promptTail, releaseAddress};
    }
    return decision;
}
