// The test programs' own dlopen, in front of the system's: a test can have a library the game
// opens on first use fail to load, or load another library in its place (one that lacks the
// calls). Every other dlopen goes through unchanged.
#pragma once

#include <string>

namespace test_support {

class RefusedLibrary {
public:
    // While this lives, opening `soname` fails ("<soname>: not found"), or opens `instead`.
    explicit RefusedLibrary(std::string soname, std::string instead = {});
    ~RefusedLibrary();
    RefusedLibrary(const RefusedLibrary&) = delete;
    RefusedLibrary& operator=(const RefusedLibrary&) = delete;

    // Whether this process asked for `soname` before: the program's table of it is then open
    // already and a refusal comes too late (a run of several tests in one process).
    static bool asked_before(const std::string& soname);

private:
    std::string soname_;
};

}  // namespace test_support
