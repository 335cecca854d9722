// Seeded mutations of JSON texts for the fuzzer: byte-level (flip, cut, splice, repeat) and
// structural (deepen, repeat a member, swap a value's type). The same seed always gives the
// same inputs, so any finding can be made again. Seeds that are not JSON get the byte-level
// mutations only, so readers of mark-up, archives or sounds can use it as it is.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

class JsonMutator {
public:
    // Mutated inputs never grow past this; a mutation that would is skipped.
    static constexpr std::size_t MAX_INPUT_BYTES = 64u << 10;

    explicit JsonMutator(std::uint64_t seed) : rng_(seed) {}

    // A new input made from one member of the corpus (others may be spliced in).
    std::string next(std::span<const std::string> corpus);

private:
    // Structural changes on the parsed text; false when it does not parse.
    bool mutate_structure(std::string& text);
    void mutate_bytes(std::string& text, std::span<const std::string> corpus);

    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    // How many times to repeat something: mostly few, sometimes very many.
    std::size_t repeats();
    // How deep to nest: around the readers' limits, and far past them.
    std::size_t levels();

    std::mt19937_64 rng_;
};

}  // namespace fuzz
