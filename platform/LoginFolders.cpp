/*
 * Builds this login's folders from its effective user ID, with /tmp.
 */
#include "platform/LoginFolders.h"

#include <unistd.h>

namespace qv {

LoginFolders SystemLoginFolders() {
    return {"/run/user/" + std::to_string(::geteuid()), "/tmp"};
}

} // namespace qv
