// What Orca itself speaks, read from its debug output (tests/gui/with_orca.sh
// names it in QV_ORCA_LOG): the lines it would say, from a mark on.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    void Listen() { from_ = Log().size(); }
    std::vector<std::string> Spoken() const {
        std::vector<std::string> lines;
        const std::string log = Log();
        std::istringstream text(log.substr(std::min(from_, log.size())));
        const std::string mark = "SPEECH OUTPUT: '";
        for (std::string line; std::getline(text, line);) {
            const size_t at = line.find(mark);
            if (at == std::string::npos)
                continue;
            std::string said = line.substr(at + mark.size());
            const size_t end = said.find("'{");
            said = said.substr(0, end != std::string::npos ? end : said.rfind('\''));
            lines.push_back(said);
        }
        return lines;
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
    std::string Log() const {
        std::stringstream text;
        text << std::ifstream(log_).rdbuf();
        return text.str();
    }
    std::string log_;
    size_t from_ = 0;
};

} // namespace qv::test
