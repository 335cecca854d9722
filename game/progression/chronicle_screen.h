// The chronicle, the game's encyclopedia: a leather-bound book over the archive with six
// chapter tabs, a searchable chapter index, the inspector (Stage, Wave, "Apply my skills"),
// the plate with its portrait and tier or appearance picker, and the page composed from the
// live tables by encyclopedia_data. Browsing costs nothing and saves nothing; reopening
// starts afresh. Opened from the camp map (back to camp) or over the paused battle from the
// pause menu's Bestiary (back to the pause menu).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/control.h"
#include "game/battle_ui/codex_screen.h"
#include "game/kit/screen.h"
#include "game/progression/encyclopedia_data.h"
#include "game/services/screen_names.h"

namespace engine {
class Button;
class CheckBox;
class HBoxContainer;
class Label;
class LineEdit;
class RichText;
class ScrollContainer;
class SpinBox;
class VBoxContainer;
}  // namespace engine

namespace game {

class ChroniclePaper;
class ChroniclePortrait;
class ChroniclePageTurn;

class ChronicleScreen : public engine::Control, public Screen, public CodexScreen {
public:
    static constexpr std::string_view NAME = screen_names::ENCYCLOPEDIA;
    static constexpr std::string_view BACKDROP = "assets/backgrounds/chronicle-archive";
    static constexpr std::string_view DEV_FAVORITE = "swamp_slime_2";
    static constexpr std::array<std::string_view, 6> CHAPTERS{"Towers",   "Bestiary",   "Skills",
                                                              "Supplies", "Fieldcraft", "Maelstrom"};
    static constexpr int APPEARANCES = 6;
    static constexpr double FADE_SEC = 0.35;
    static constexpr double COLUMNS_SEC = 0.32;
    static constexpr double TURN_SEC = 0.38;
    static constexpr double COLUMNS_FROM = 0.25;

    // sources: where the entries read scenes, frame sets and pictures; what is left empty is
    // read from the tree the screen opens in (live_chronicle_sources) and, for the skills, the
    // shop and the difficulty, from the context.
    explicit ChronicleScreen(const ScreenContext& context, encyclopedia_data::ChronicleSources sources = {});
    ~ChronicleScreen() override;

    // ---- what the tabs and the pause menu drive ----
    // Shows a chapter ("Towers" ... "Maelstrom"): the search empties and the index refills.
    void open_chapter(std::string_view chapter) override;
    // Sets the Stage box (clamped by it to 1-50), as the player's change does.
    void select_stage(int stage) override;
    void select(int i);
    // The plate picker: -1 or +1 of a tier or an appearance.
    void step_plate(int step);

    // ---- what a reader sees ----
    const std::string& category() const { return category_; }
    // Point into the screen's own entries, whose portrait caches a selection fills.
    const std::vector<encyclopedia_data::ChronicleEntry*>& filtered() const { return filtered_; }
    int selected() const { return selected_; }
    int tower_tier() const { return tower_tier_; }
    int portrait_variant() const { return portrait_variant_; }
    const std::optional<StageFacts>& stage_info() const { return stage_info_; }
    double turn_progress() const { return turn_progress_; }
    double columns_opacity() const;
    double elapsed() const { return elapsed_; }
    // The portrait's frame shown now, -1 without a picture.
    int portrait_frame() const { return portrait_frame_; }
    const engine::MaterialPtr& portrait_material() const { return material_; }
    // How many times the page text was composed (each selection, tier and inspector change).
    int compositions() const { return compositions_; }

    engine::Button& back_button() const { return *back_; }
    engine::Button& tab(std::size_t i) const { return *tabs_[i]; }
    engine::SpinBox& stage() const { return *stage_; }
    engine::SpinBox& wave() const { return *wave_; }
    engine::CheckBox& skills() const { return *skills_; }
    engine::LineEdit& search() const { return *search_; }
    engine::Control& list() const { return *list_; }
    engine::ScrollContainer& list_scroll() const { return *list_scroll_; }
    const std::vector<engine::Button*>& lines() const { return lines_; }
    engine::Label& title() const { return *title_; }
    engine::Label& summary() const { return *summary_; }
    engine::Label& caption() const { return *caption_; }
    engine::Control& picker() const { return *picker_; }
    engine::Button& previous_plate() const { return *previous_plate_; }
    engine::Button& next_plate() const { return *next_plate_; }
    engine::Label& picker_label() const { return *picker_label_; }
    engine::Label& badge() const { return *badge_; }
    engine::RichText& page() const { return *page_; }
    engine::ScrollContainer& page_scroll() const { return *page_scroll_; }
    engine::Label& page_number() const { return *page_number_; }
    engine::Button& previous() const { return *previous_; }
    engine::Button& next() const { return *next_; }
    ChroniclePortrait& portrait() const { return *portrait_; }
    ChroniclePaper& paper() const { return *paper_; }

    std::vector<std::string> pictures_shown_first() const override { return {std::string(BACKDROP)}; }
    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    void build();
    void build_header(engine::VBoxContainer& book);
    void build_inspector(engine::VBoxContainer& book);
    void build_index(engine::HBoxContainer& body);
    void build_page(engine::HBoxContainer& body);
    void build_footer(engine::VBoxContainer& book);
    void fill();
    void place_lines();
    void apply_stage();
    void compose();
    void apply_tier();
    void apply_appearance();
    void start_turn();
    void show_frames(FramesPtr frames, std::string animation, engine::MaterialPtr material);
    void turn_to(int i);
    bool motion_on() const;
    const engine::MaterialPtr& tower_matte();
    encyclopedia_data::ChronicleEntry* current();

    encyclopedia_data::ChronicleSources sources_;
    std::vector<encyclopedia_data::ChronicleEntry> entries_;
    std::vector<encyclopedia_data::ChronicleEntry*> filtered_;
    std::string category_ = "Towers";
    int selected_ = 0;
    std::optional<StageFacts> stage_info_;
    int tower_tier_ = 1;
    int portrait_variant_ = 0;
    FramesPtr frames_;
    std::string animation_;
    engine::MaterialPtr material_;
    engine::MaterialPtr tower_matte_;
    engine::TexturePtr backdrop_;
    double portrait_clock_ = 0.0;
    int portrait_frame_ = -1;
    double elapsed_ = 0.0;
    double fade_clock_ = 0.0;
    double turn_progress_ = 1.0;
    // Seconds into the running page turn; below zero when none runs.
    double turn_clock_ = -1.0;
    int compositions_ = 0;
    int opening_stage_ = 1;
    bool built_ = false;

    engine::Button* back_ = nullptr;
    std::array<engine::Button*, 6> tabs_{};
    engine::SpinBox* stage_ = nullptr;
    engine::SpinBox* wave_ = nullptr;
    engine::CheckBox* skills_ = nullptr;
    engine::LineEdit* search_ = nullptr;
    engine::ScrollContainer* list_scroll_ = nullptr;
    engine::Control* list_ = nullptr;
    std::vector<engine::Button*> lines_;
    engine::Label* title_ = nullptr;
    engine::Label* summary_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::Control* picker_ = nullptr;
    engine::Button* previous_plate_ = nullptr;
    engine::Button* next_plate_ = nullptr;
    engine::Label* picker_label_ = nullptr;
    engine::Label* badge_ = nullptr;
    ChroniclePortrait* portrait_ = nullptr;
    ChroniclePaper* paper_ = nullptr;
    ChroniclePageTurn* turn_layer_ = nullptr;
    engine::HBoxContainer* columns_ = nullptr;
    engine::ScrollContainer* page_scroll_ = nullptr;
    engine::RichText* page_ = nullptr;
    engine::Label* page_number_ = nullptr;
    engine::Button* previous_ = nullptr;
    engine::Button* next_ = nullptr;
};

}  // namespace game
