// A label's words without its access key, as the report prints them and a
// list names itself.
#include <gtest/gtest.h>

#include "document/ResText.h"

namespace qv {
namespace {

TEST(WithoutAccessKey, LeavesTheWordsOfEveryLanguagesForm) {
    const struct {
        const wchar_t* label;
        const wchar_t* words;
    } kCases[] = {
        {L"&Name:", L"Name:"},
        {L"De&vice type:", L"Device type:"},
        {L"\u540D\u524D(&N):", L"\u540D\u524D:"},     // 名前(&N):
        {L"\u8FD4\u56DE(&B)...", L"\u8FD4\u56DE..."}, // key before the dots
        {L"R&&D", L"R&D"},                            // a doubled mark is one "&"
        {L"R&&D (&R)", L"R&D "},                      // both at once
        {L"Type B", L"Type B"},                       // no key
        {L"(&&)", L"(&)"},                            // a bracketed "&" is no key
        {L"Trailing &", L"Trailing "},                // a mark with nothing after it
        {L"", L""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(WithoutAccessKey(c.label), c.words) << std::wstring(c.label).size();
}

} // namespace
} // namespace qv
