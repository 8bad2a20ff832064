// The date-time text parser on any stored text, in a time zone with daylight
// saving (Europe/London), and in UTC, where a moment that parses must come
// back from its own text: Parse(Format(Parse(s))) == Parse(s).

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>

#include "game/progress/DateTimeText.h"

using Velkor::DateTimeText;

namespace {
[[noreturn]] void Violated(const std::string& what, std::string_view text) {
    std::cerr << "date_time_text_fuzz: " << what << ": '" << text << "'\n";
    std::abort();
}

void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UseZone("Europe/London");
    if (auto local = DateTimeText::Parse(text)) {
        const std::string again = DateTimeText::Format(*local);
        if (!DateTimeText::Parse(again)) Violated("the text of a parsed moment does not parse", text);
    }

    UseZone("UTC");
    const auto moment = DateTimeText::Parse(text);
    if (!moment) return 0;
    if (text.size() < 2 || text[0] != '-') Violated("a moment without the local marker's sign", text);
    const std::string formatted = DateTimeText::Format(*moment);
    if (DateTimeText::Parse(formatted) != moment) Violated("a moment does not come back from its text " + formatted, text);
    return 0;
}
