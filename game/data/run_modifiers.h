// The battle's run-modifier stack: four layers (boons, mutations, rules, tide) of folded
// effect entries, asked for a key's stacked factor, amount or flag whenever a number is needed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace game {

// One effect: a dotted key with a factor, an amount or a flag. Catalogues set exactly one
// of the three; a fold treats them one by one, so an entry with two counts under both.
struct EffectEntry {
    std::string key;
    std::optional<double> mult;
    std::optional<double> add;
    std::optional<bool> flag;

    static EffectEntry factor(std::string k, double v) { return {std::move(k), v, std::nullopt, std::nullopt}; }
    static EffectEntry amount(std::string k, double v) { return {std::move(k), std::nullopt, v, std::nullopt}; }
    static EffectEntry switch_on(std::string k, bool v = true) { return {std::move(k), std::nullopt, std::nullopt, v}; }
    bool operator==(const EffectEntry&) const = default;
};

// A boon or a mutation as the stack reads it: an id and its effects. Their catalogues
// keep the other fields (name, rarity, limits) to themselves.
struct ModifierRecord {
    std::string id;
    std::vector<EffectEntry> effects;
};

// What asks for a rules or tide layer: only the endless battle may set them.
class ModifierAsker {
public:
    virtual ~ModifierAsker() = default;
    virtual bool endless_battle() const = 0;
};

class RunModifiers : public engine::Node {
public:
    RunModifiers();

    // ---- queries: a few map lookups each ---------------------------------
    // Product of the key's factors over the four layers; 1 when none has it.
    double mult(std::string_view key) const;
    // Sum of the key's amounts over the four layers; 0 when none has it.
    double add(std::string_view key) const;
    // Whether any layer sets the key's flag.
    bool flag(std::string_view key) const;
    double tower_mult(std::string_view tower_id, std::string_view stat) const;
    double rule_mult(std::string_view key) const;
    double rule_add(std::string_view key) const;
    double rule_tower_mult(std::string_view tower_id, std::string_view stat) const;
    bool has_rules() const { return !rules_.empty(); }
    bool has_tide() const { return !tide_.empty(); }
    bool has_boon(std::string_view id) const;
    int stacks(std::string_view id) const;

    // Net effect of the boon and mutation layers, cancelled effects left out.
    std::vector<EffectEntry> summary() const;
    std::vector<EffectEntry> rules_summary() const;
    std::vector<EffectEntry> tide_summary() const;

    // ---- changes ----------------------------------------------------------
    void apply_boon(const ModifierRecord& boon);
    // count stacks at once, without signals: rebuilding a saved run.
    void restore_boon(const ModifierRecord& boon, int count);
    void set_mutations(const std::vector<ModifierRecord>& mutations, int cycle_start);
    void clear_mutations();
    void set_rules(const std::vector<EffectEntry>& effects, const std::string& label, const ModifierAsker* asker);
    void set_tide(const std::vector<EffectEntry>& effects, const std::string& label, const ModifierAsker* asker);

    // ---- bookkeeping ------------------------------------------------------
    const std::vector<std::string>& boons_taken() const { return boons_taken_; }
    const std::map<std::string, int, std::less<>>& boon_stacks() const { return boon_stacks_; }
    const std::vector<std::string>& active_mutations() const { return active_mutations_; }
    int mutation_cycle_start() const { return mutation_cycle_start_; }
    const std::string& rules_name() const { return rules_name_; }
    const std::string& tide_name() const { return tide_name_; }

    engine::Signal<> changed;
    engine::Signal<const ModifierRecord&> boon_applied;

private:
    // A map that remembers the order in which keys first arrived (the summaries keep it).
    template <class T>
    class OrderedMap {
    public:
        const T* find(std::string_view key) const;
        T& at_or(const std::string& key, T neutral);
        const std::vector<std::pair<std::string, T>>& items() const { return items_; }
        bool empty() const { return items_.empty(); }
        void clear() {
            items_.clear();
            index_.clear();
        }

    private:
        std::vector<std::pair<std::string, T>> items_;
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    };

    struct Layer {
        OrderedMap<double> mults;
        OrderedMap<double> adds;
        OrderedMap<bool> flags;
        bool empty() const { return mults.empty() && adds.empty() && flags.empty(); }
        void clear() {
            mults.clear();
            adds.clear();
            flags.clear();
        }
        void fold(const EffectEntry& e);
    };

    void note_boon(const std::string& id, int count);
    static std::vector<EffectEntry> net_of(const std::vector<const Layer*>& layers);

    Layer boons_;
    Layer mutations_;
    Layer rules_;
    Layer tide_;
    std::vector<std::string> boons_taken_;
    std::map<std::string, int, std::less<>> boon_stacks_;
    std::vector<std::string> active_mutations_;
    int mutation_cycle_start_ = 0;
    std::string rules_name_;
    std::string tide_name_;
};

}  // namespace game
