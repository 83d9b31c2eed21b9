// A message text of the language module with its arguments filled in.
#pragma once
#include <string>
#include <vector>

namespace qv {

// The message text of `id` with its "%d" and "%s" markers (and "%ld",
// "%u") replaced in order by args; a marker without an argument is left
// out, an argument without a marker is ignored, "%%" is one "%".
std::wstring FormatResText(unsigned id, const std::vector<std::wstring>& args);

// A label's text as words, without its access key: "&Name:" -> "Name:",
// "名前(&N):" -> "名前:", "R&&D" -> "R&D".
std::wstring WithoutAccessKey(const std::wstring& text);

} // namespace qv
