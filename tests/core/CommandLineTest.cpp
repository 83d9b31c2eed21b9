// The command line: the file it names, "--" ending the options, and a name
// that begins with a dash.
#include <gtest/gtest.h>

#include <set>

#include "app/core/CommandLine.h"

namespace qv {
namespace {

TEST(CommandLineTest, NamesTheFileAndTellsUnknownOptions) {
    // The exists callback answers from this set alone, so "-dash.qv", "--" and "-" count as files
    // while "-missing.qv" does not.
    const std::set<std::string> files = {"plant.qv", "-dash.qv", "--", "-"};
    const auto exists = [&](const std::string& name) { return files.count(name) != 0; };
    // A name that starts with a dash is taken as the file only when it exists or follows the first
    // "--". The first file named wins, and an empty argument is skipped.
    struct Row {
        std::vector<std::string> args;
        std::string file;
        std::vector<std::string> unknown;
    } rows[] = {
        {{}, "", {}},
        {{"plant.qv"}, "plant.qv", {}},
        {{"plant.qv", "other.qv"}, "plant.qv", {}},
        {{"-dash.qv"}, "-dash.qv", {}},
        {{"--", "-dash.qv"}, "-dash.qv", {}},
        {{"--", "-missing.qv"}, "-missing.qv", {}},
        {{"--", "--", "x"}, "--", {}},
        {{"-"}, "-", {}},
        {{"-x", "plant.qv"}, "plant.qv", {"-x"}},
        {{"--verbose"}, "", {"--verbose"}},
        {{"-missing.qv", "--", "-x"}, "-x", {"-missing.qv"}},
        {{"", "plant.qv"}, "plant.qv", {}},
    };
    for (const Row& row : rows) {
        std::string shown;
        // Each argument is put in brackets in the failure message, so an empty argument stays
        // visible.
        for (const std::string& a : row.args)
            shown += "[" + a + "]";
        const CommandLine line = ReadCommandLine(row.args, exists);
        EXPECT_EQ(line.file, row.file) << shown;
        EXPECT_EQ(line.unknown, row.unknown) << shown;
    }
}

} // namespace
} // namespace qv
