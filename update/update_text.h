// The update text and what the one-shot check does with it, decided without a
// window so that every case can be run natively.
//
// The text is GBK bytes with up to five fields, each written as its tag word,
// "#", the value, "#" and the tag word again. Only a site field reading 网易
// lets the check go on.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::string_view CurrentVersionText = "1.3";

// The bytes between the end of the first start marker and the first end
// marker, both searched from the first byte of the whole text (a match only
// begins where a character begins). Empty when the end marker is absent,
// comes first or overlaps the start marker, and when the start marker is
// absent, whatever the end marker does.
std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// What the check does, in this order: writes the status link (caption, then
// target), then shows the prompt and, once it is closed, asks for the release
// address to be opened (which may be empty).
struct StatusLink {
    std::string caption;
    std::string target;
};
struct NewerVersionNotice {
    std::string prompt;
    std::string releaseAddress;
};
struct UpdateDecision {
    std::optional<StatusLink> statusLink;
    std::optional<NewerVersionNotice> newerVersion;
};

// The body as it came from the network: cut at its first zero byte, then read
// as an update text. An empty body decides nothing.
UpdateDecision DecideUpdate(std::span<const std::byte> body);
