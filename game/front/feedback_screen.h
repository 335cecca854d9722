// The feedback screen: the player writes a message in one of four categories and either
// opens a prepared mail draft to the support address or copies the report. The game
// sends nothing itself. A screen of its own, or shown over a battle or the settings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/front/feedback_report.h"
#include "game/kit/screen.h"

namespace engine {
class Button;
class Label;
class TextEdit;
}  // namespace engine

namespace game {

class FeedbackScreen : public engine::Control, public Screen {
public:
    static constexpr engine::Color INFO_COLOR{0.6, 1.0, 0.65, 1.0};
    static constexpr engine::Color PROBLEM_COLOR{1.0, 0.7, 0.55, 1.0};

    explicit FeedbackScreen(const ScreenContext& context);

    void select_category(int index);
    int selected_category() const { return selected_category_; }
    // OPEN EMAIL and COPY.
    void open_email();
    void copy_report();

    // The report as it would be sent now.
    std::string subject() const;
    std::string body() const;

    engine::TextEdit& message_edit() const { return *message_; }
    engine::Label& counter_label() const { return *counter_; }
    engine::Label& status_label() const { return *status_; }
    engine::Button& send_button() const { return *send_; }
    engine::Button& copy_button() const { return *copy_; }
    engine::Button& back_button() const { return *back_; }
    engine::Button* tab(int index) const;

protected:
    void on_ready() override;

private:
    void build();
    void limit_message();
    void refresh_counter();
    void set_status(const std::string& text, bool problem);
    feedback_report::Facts facts() const;

    int selected_category_ = 0;
    std::vector<engine::Button*> tabs_;
    engine::Control* tab_row_ = nullptr;
    engine::TextEdit* message_ = nullptr;
    engine::Label* counter_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Button* send_ = nullptr;
    engine::Button* copy_ = nullptr;
    engine::Button* back_ = nullptr;
};

}  // namespace game
