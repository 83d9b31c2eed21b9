// What Orca itself speaks, read from its debug output (tests/gui/with_orca.sh
// names it in QV_ORCA_LOG): the lines it would say, from a mark on.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderFixture.h"

namespace qv::test {

class OrcaFixture : public ReaderFixture {
protected:
    void SetUp() override {
        log_ = std::getenv("QV_ORCA_LOG") ? std::getenv("QV_ORCA_LOG") : "";
        if (log_.empty())
            GTEST_SKIP() << "runs beside Orca (tests/gui/with_orca.sh)";
        ReaderFixture::SetUp();
    }
    void TearDown() override {
        if (!log_.empty())
            ReaderFixture::TearDown();
    }
    // What Orca speaks from here on.
    void Listen() { from_ = Heard().size(); }
    std::vector<std::string> Spoken() const {
        const std::vector<std::string>& heard = Heard();
        return {heard.begin() + static_cast<std::ptrdiff_t>(std::min(from_, heard.size())),
                heard.end()};
    }
    // Orca asks the program as it speaks: the loop runs while it does.
    bool AwaitSpoken(const std::string& words, long ms = kHeardWithinMs) {
        return PumpUntil(
            [&] {
                for (const std::string& line : Spoken())
                    if (line.find(words) != std::string::npos)
                        return true;
                return false;
            },
            ms);
    }
    std::string SpokenText() const {
        std::string all;
        for (const std::string& line : Spoken())
            all += "  " + line + "\n";
        return all;
    }

private:
    // Every line spoken so far. Orca's debug output grows by megabytes and a
    // wait looks at it every few milliseconds: only what came since the last
    // look is read, up to its last whole line.
    const std::vector<std::string>& Heard() const {
        std::ifstream file(log_, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(read_));
        const std::string more{std::istreambuf_iterator<char>(file), {}};
        const size_t whole = more.rfind('\n');
        if (whole == std::string::npos)
            return heard_;
        read_ += whole + 1;
        std::istringstream text(more.substr(0, whole + 1));
        const std::string mark = "SPEECH OUTPUT: '";
        for (std::string line; std::getline(text, line);) {
            const size_t at = line.find(mark);
            if (at == std::string::npos)
                continue;
            std::string said = line.substr(at + mark.size());
            const size_t end = said.find("'{");
            said = said.substr(0, end != std::string::npos ? end : said.rfind('\''));
            heard_.push_back(said);
        }
        return heard_;
    }
    std::string log_;
    size_t from_ = 0;
    mutable size_t read_ = 0;
    mutable std::vector<std::string> heard_;
};

} // namespace qv::test
