// The row list the image and sound libraries share: one row per archive entry, in archive
// order, with the text a search looks in and the control a search shows or hides. Details
// carries what only one library keeps (a caption, its buttons).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/control.h"
#include "game/front/library_names.h"

namespace game {

template <class Details>
class LibraryRows {
public:
    struct Row {
        std::string entry;
        // Lower case: the entry and every word a search may find it by.
        std::string search;
        engine::Control* shown = nullptr;
        Details details;
    };

    // search_words is lower-cased here.
    void add(std::string entry, std::string_view search_words, engine::Control& shown, Details details) {
        rows_.push_back(Row{std::move(entry), library_names::lower(search_words), &shown, std::move(details)});
    }

    const Row* find(std::string_view entry) const {
        for (const Row& row : rows_)
            if (row.entry == entry) return &row;
        return nullptr;
    }

    // Shows the rows whose search holds the query (trimmed, any case; every row for a blank
    // one) and hides the others. Returns the entries shown, in order.
    std::vector<std::string> filter(std::string_view query) {
        const std::string needle = library_names::lower(library_names::trim(query));
        std::vector<std::string> shown;
        for (Row& row : rows_) {
            const bool show = needle.empty() || row.search.find(needle) != std::string::npos;
            row.shown->set_visible(show);
            if (show) shown.push_back(row.entry);
        }
        return shown;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const Row& row : rows_) out.push_back(row.entry);
        return out;
    }
    std::vector<std::string> shown_entries() const {
        std::vector<std::string> out;
        for (const Row& row : rows_)
            if (row.shown->visible()) out.push_back(row.entry);
        return out;
    }

    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }

private:
    std::vector<Row> rows_;
};

}  // namespace game
