// Loses one block on purpose, so the test build's leak detection can be seen to bite: with
// the suppressions and the kept libraries of every sanitizer program, our own leak is
// still reported.

#include <cstdio>

namespace {

int* volatile g_block = nullptr;

}  // namespace

int main() {
    g_block = new int[64];
    g_block[0] = 1;
    std::printf("leak probe: one block of %zu bytes let go of\n", sizeof(int) * 64);
    g_block = nullptr;
    return 0;
}
