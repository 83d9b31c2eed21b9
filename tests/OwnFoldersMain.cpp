// The headless tests (core and link) run in folders of their own, as the
// window tests do (tests/OwnFolders.h).
#include <gtest/gtest.h>

#include "tests/OwnFolders.h"

int main(int argc, char** argv) {
    return qv::test::RunInOwnFolders(argc, argv, [] { return RUN_ALL_TESTS(); });
}
