// System libraries opened at run time by soname, for the ones most runs never need: the
// program does not link them, so none of their loading is paid before their first use.
// Handles stay open for the rest of the run; what was found in them stays valid.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class SharedLibraries {
public:
    // One library: its sonames, tried in order until one loads.
    using Sonames = std::vector<std::string>;

    // Opens every library; nullopt and `error` saying which failed when one of them does not load.
    static std::optional<SharedLibraries> open(const std::vector<Sonames>& libraries, std::string& error);

    // The symbol's address, looked for in each library in the order given; nullptr when none has it.
    void* find(const char* symbol) const;

    // Sets `slot` to the symbol of that name; false, with the name added to `missing`, when none has it.
    template <class Function>
    bool bind(Function& slot, const char* symbol, std::string& missing) const {
        void* address = find(symbol);
        if (!address) {
            missing += missing.empty() ? symbol : std::string(", ") + symbol;
            return false;
        }
        slot = reinterpret_cast<Function>(address);
        return true;
    }

    // Opens the libraries and has `fill(libraries, table, missing)` bind a table of calls from them;
    // nullopt and a warning beginning "<without>: " when one does not load or lacks a call.
    template <class Table, class Fill>
    static std::optional<Table> open_table(const std::vector<Sonames>& libraries, const char* without, Fill fill) {
        std::string error;
        const auto opened = open(libraries, error);
        Table table;
        std::string missing;
        if (opened && fill(*opened, table, missing)) return table;
        warn_unusable(without, opened ? "it lacks " + missing : error);
        return std::nullopt;
    }

    // The program's table of that type, opened from its default_sonames() by the first call from
    // whichever thread; nullptr when it could not be (warned once).
    template <class Table>
    static const Table* program_table() {
        static const std::optional<Table> table = Table::open(Table::default_sonames());
        return table ? &*table : nullptr;
    }

private:
    static void warn_unusable(const char* without, const std::string& why);

    std::vector<void*> handles_;
};

}  // namespace engine

// For a table whose slots bear the names of the calls an entry-point list X-macro names: one
// slot of the call's own type, and the `fill` for open_table that binds each by its name.
#define GLOAMRIDE_CALL_SLOT(name) decltype(&::name) name = nullptr;
#define GLOAMRIDE_BIND_CALL(name) complete = opened.bind(table.name, #name, missing) && complete;
#define GLOAMRIDE_BIND_BY_NAME(ENTRY_POINTS)                                         \
    [](const ::engine::SharedLibraries& opened, auto& table, std::string& missing) { \
        bool complete = true;                                                        \
        ENTRY_POINTS(GLOAMRIDE_BIND_CALL)                                            \
        return complete;                                                             \
    }
