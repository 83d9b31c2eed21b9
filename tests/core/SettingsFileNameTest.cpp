// The name typed into the file dialog and the file it stands for: Save adds
// ".qv" to a name without an extension; Open adds it only where no file has
// the name as typed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "document/SettingsFileName.h"
#include "tests/core/DocFixtures.h"

namespace qv {
namespace {

TEST(SettingsFileName, SaveAddsTheExtensionToANameWithoutOne) {
    struct Row {
        const char* typed;
        const char* saved;
    } rows[] = {
        {"/d/plant", "/d/plant.qv"},          {"/d/plant.qv", "/d/plant.qv"},
        {"/d/plant.txt", "/d/plant.txt"},     {"/d/plant.", "/d/plant."},
        {"/d/.plant", "/d/.plant.qv"},        {"/d.old/plant", "/d.old/plant.qv"},
        {"/d/plant.v2.qv", "/d/plant.v2.qv"}, {"plant", "plant.qv"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WithSettingsExtension(row.typed), row.saved) << row.typed;
}

TEST(SettingsFileName, OpenTakesTheNameAsTypedWhereAFileHasIt) {
    test::TempDir dir;
    for (const char* name : {"noext", "both", "both.qv", "only.qv", "plant.txt"})
        test::WriteBytes(dir.File(name), {1});
    ASSERT_EQ(mkdir(dir.File("old.d").c_str(), 0700), 0);
    struct Row {
        const char* typed;
        const char* opened;
    } rows[] = {
        {"noext", "noext"},        // a settings file without the extension
        {"both", "both"},          // the name as typed comes first
        {"only", "only.qv"},       // typed without the extension
        {"missing", "missing.qv"}, // the open then says it cannot open it
        {"plant.txt", "plant.txt"}, {"missing.txt", "missing.txt"}, {"old.d/x", "old.d/x.qv"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SettingsFileToOpen(dir.File(row.typed)), dir.File(row.opened)) << row.typed;
}

} // namespace
} // namespace qv
