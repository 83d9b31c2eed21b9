// The folders the system gives a login rather than its environment: the
// runtime folder (/run/user/UID) and the shared temporary folder (/tmp).
// A start reads what an earlier session kept there, whatever its own
// environment names; the program fills them from the system, and whoever
// runs the code elsewhere (a test) hands in folders of its own.
#pragma once
#include <string>

namespace qv {

struct LoginFolders {
    std::string runtime; // empty: none
    std::string tmp;
};

// This login's, as the system has them.
LoginFolders SystemLoginFolders();

} // namespace qv
