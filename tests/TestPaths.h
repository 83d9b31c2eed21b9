// Where the tests find what the build made and what the checkout holds. The
// build writes these into one generated file, so that no compile command
// names a folder and a clone in another folder reuses the compiler cache.
#pragma once

namespace qv::test {

extern const char* const kFixtureDir;           // tests/fixtures
extern const char* const kFtpServerScript;      // tests/link/ftp_server.py
extern const char* const kFtpServerPython;      // the full path of a python3 with pyftpdlib
extern const char* const kUnitsimProgram;       // the unit simulator's program
extern const char* const kProgram;              // the program itself (window tests only)
extern const char* const kAccessibleWalkScript; // tests/gui/accessible_walk.py
extern const char* const kAccessibleWalkPython; // the system python3 with AT-SPI's bindings

} // namespace qv::test
