// A tree with the game's services on a temp folder, the input router, the interface and
// a headless mixer, over packaged content the test writes itself; the operating system is
// a fake that records the addresses, mail drafts and clipboard texts it is handed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_field.h"
#include "game/app/runtime_setup.h"
#include "game/kit/screen.h"
#include "game/services/front_platform.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "support/temp_dir.h"

namespace test_support {

// Stands in for the operating system. Tests read what the game handed over from opened and clip,
// and clear browser_works or clipboard_works to play a system that refuses.
class FakeFrontOs : public engine::SystemOsServices {
public:
    explicit FakeFrontOs(engine::BuildFeatures f)
        : SystemOsServices(engine::CommandLine::from({"gloamride", "--headless"}), f) {}
    std::string clipboard() const override { return clip; }
    bool set_clipboard(std::string_view text) override {
        // A refused copy leaves clip as it was, so a test can tell that nothing was replaced.
        if (!clipboard_works) return false;
        clip = std::string(text);
        return true;
    }
    std::filesystem::path downloads_dir() const override { return downloads; }
    std::string os_name() const override { return "Linux"; }
    std::string device_model() const override { return "Test Desk"; }
    std::string engine_version() const override { return "0.1.0"; }

    std::vector<std::string> opened;
    bool browser_works = true;
    std::string clip;
    bool clipboard_works = true;
    std::filesystem::path downloads;

protected:
    bool launch_url(const std::string& url) override {
        // Recorded before the answer is given, so an address is listed even when browser_works is
        // false.
        opened.push_back(url);
        return browser_works;
    }
};

inline engine::BuildFeatures desktop_features() {
    engine::BuildFeatures f;
    f.pc = true;
    return f;
}

// A short WAV of a quiet tone.
inline std::string wav_bytes(double seconds = 0.05, int rate = 48000) {
    // The defaults give 0.05 × 48000 = 2400 frames, which is 4800 bytes of samples at two bytes
    // each.
    const int frames = static_cast<int>(seconds * rate);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        // A square wave: 50 samples at 800, then 50 at -800. The period of 100 samples makes 480
        // Hz at the default rate.
        const auto s = static_cast<std::int16_t>((i % 100 < 50) ? 800 : -800);
        // Samples go in low byte first, as WAV needs: 800 is 0x0320 and is stored as 20 03.
        data.push_back(static_cast<char>(s & 0xff));
        data.push_back(static_cast<char>((s >> 8) & 0xff));
    }
    // Little-endian whatever the host's byte order: 48000 is 0xBB80 and becomes 80 BB 00 00.
    const auto u32 = [](std::uint32_t v) {
        std::string b(4, '\0');
        for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
        return b;
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    };
    // The 36 counts the header bytes that follow the first size field, so the default tone writes
    // 4836 there. The format fields say PCM, one channel, the rate, bytes per second (rate × 2),
    // two bytes per frame and 16 bits per sample; they must agree with the sample loop above.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate) * 2) + u16(2) + u16(16) +
           "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

// The constructor builds the tree and interface but leaves os and services null. A test writes its
// content, calls start_services, and only then uses screen_context, over_battle or platform.
class FrontFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    FrontFixture() {
        std::filesystem::create_directories(content_dir());
        std::filesystem::create_directories(generated_dir());
        // The tree owns both the router and the interface; gui is only a borrowed pointer to the
        // latter.
        auto& router = tree.root().add_child<engine::InputRouter>();
        gui = &tree.root().add_child<engine::Gui>();
        gui->attach_input_router(&router);
        gui->set_viewport_size({1920, 1080});
        // The context holds the addresses of fixture members, which is why they are declared
        // before the tree. The last slot, the shader cache, stays null here.
        tree.set_context(engine::RuntimeContext{&content, &mixer, &textures, nullptr});
    }

    std::filesystem::path content_dir() const { return tmp.path() / "content"; }
    std::filesystem::path generated_dir() const { return tmp.path() / "generated"; }

    void write_content(const std::string& rel, const std::string& bytes) {
        const auto path = content_dir() / rel;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the bytes exactly as given on every platform. An existing file is
        // overwritten.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void write_png(const std::string& rel, int w, int h) {
        const auto path = content_dir() / rel;
        std::filesystem::create_directories(path.parent_path());
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.set_color(x, y, {0.8, 0.5, 0.2, 1.0});
        // A failed assertion returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(engine::save_png(image, path));
    }

    // Starts the services (again, as a restart would) on the same user folder.
    game::Services& start_services(engine::BuildFeatures features = desktop_features()) {
        // The old services were built on the old os, so they must be gone before the next line
        // replaces it. The user folder is untouched, so saved data carries over to the new
        // services.
        services.reset();
        os = std::make_unique<FakeFrontOs>(features);
        os->downloads = tmp.path() / "downloads";
        std::filesystem::create_directories(os->downloads);
        game::Platform setup{*os, content};
        setup.audio = &mixer;
        services = std::make_unique<game::Services>(tree, user, std::move(setup));
        // Tests answer the save dialog through the in-game panel, never a desktop program.
        platform().set_desktop_dialog(std::nullopt);
        return *services;
    }

    // The services a screen is handed, as the switcher hands them.
    game::ScreenContext screen_context() { return services->screens().context(); }
    // A screen as the battle's screen has it made for the pause: handed the battle's services
    // (here the switcher's) and shown over the battle.
    template <class S>
    std::unique_ptr<S> over_battle() {
        auto screen = std::make_unique<S>(screen_context());
        screen->present_as(game::Presentation::OverBattle);
        return screen;
    }

    // Looks only among the root's direct children and throws if the services have not been
    // started.
    game::FrontPlatform& platform() {
        for (const auto& child : tree.root().children())
            if (auto* p = dynamic_cast<game::FrontPlatform*>(child.get())) return *p;
        throw std::logic_error("no FrontPlatform");
    }

    // Makes screen the current one and runs a frame.
    template <class T>
    T& show(std::unique_ptr<T> screen) {
        // Taken before the move empties the pointer. The tree owns the screen from then on, so the
        // reference lasts only as long as the tree keeps it.
        T& shown = *screen;
        tree.set_current_scene(std::move(screen));
        tree.step(FRAME);
        return shown;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tree.step(FRAME);
    }
    void key(std::int32_t code, engine::KeyModifiers mods = {}) {
        // Press and release are both pushed before the single frame runs.
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true, mods));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false, mods));
        tree.step(FRAME);
    }
    void back_gesture() {
        tree.push_input(std::make_unique<engine::BackRequestEvent>());
        tree.step(FRAME);
    }
    void click(engine::Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree.step(FRAME);
    }
    // Types text into a field over whatever it held, as the player would.
    void type_into(engine::TextField& field, const std::string& text) {
        // Focus and selection come first, so the typed text replaces the old contents instead of
        // being added to them.
        field.grab_focus();
        field.select_all();
        // Empty text has nothing to type over the selection, so Backspace deletes it instead.
        if (text.empty()) {
            key(SDLK_BACKSPACE);
            return;
        }
        tree.push_input(std::make_unique<engine::TextInputEvent>(text));
        tree.step(FRAME);
    }
    // The point comes from the control's present rectangle, so the control must already have been
    // laid out by an earlier frame.
    void click(const engine::Control& control) { click(control.global_rect().center()); }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The folder comes first because the others take paths inside it, and the services go first at
    // the end, while the os, tree, mixer and content they use still exist.
    TempDir tmp;
    engine::UserDir user{tmp.path() / "user"};
    engine::Content content{tmp.path() / "content", tmp.path() / "generated"};
    engine::TextureCache textures{content};
    engine::AudioServer mixer{game::bus_layout()};
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;
    std::unique_ptr<FakeFrontOs> os;
    std::unique_ptr<game::Services> services;
};

}  // namespace test_support
