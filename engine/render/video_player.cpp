/*
 * Turns an Ogg file held in memory into timed pictures and a mixer voice. Opening a clip parses
 * its Theora headers for size and rate; play() and each loop build a fresh decoder, because
 * decoding only runs forward. process() advances a clock and pulls pages, packets and frames until
 * the picture due is in the texture that draw() shows. The sound is a separate voice, started with
 * each pass and not steered by the clock afterwards. The decoder reads data_ by reference, so
 * those bytes must stay unchanged while it is in use.
 */
#include "engine/render/video_player.h"

#include <ogg/ogg.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/render/theora_library.h"

namespace engine {

namespace {

// A Vorbis identification header is the byte 1 followed by "vorbis", seven bytes in all. The
// length is tested first so that the comparison stays inside the page body.
bool starts_vorbis_stream(const ogg_page& page) {
    static constexpr char ID[] = "\x01vorbis";
    return ogg_page_bos(&page) && page.body_len >= 7 && std::memcmp(page.body, ID, 7) == 0;
}

}  // namespace

// Pulls Theora frames out of an Ogg file held in memory; other streams are skipped
// (the sound is decoded by the mixer's own Ogg reader).
class VideoPlayer::Decoder {
public:
    Decoder(const TheoraLibrary& th, const std::string& data) : th_(th), data_(data) {
        ogg_sync_init(&sync_);
        th_.th_info_init(&info_);
        th_.th_comment_init(&comment_);
    }
    // Headers can fail part-way, so the decoder, setup and stream are released only if they were
    // made.
    ~Decoder() {
        if (dec_) th_.th_decode_free(dec_);
        if (setup_) th_.th_setup_free(setup_);
        th_.th_comment_clear(&comment_);
        th_.th_info_clear(&info_);
        if (have_stream_) ogg_stream_clear(&stream_);
        ogg_sync_clear(&sync_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const th_info& info() const { return info_; }
    // Whether a Vorbis stream began beside the pictures.
    bool has_vorbis() const { return has_vorbis_; }

    // Must succeed before next_frame() is called, since it allocates the decoder and leaves
    // stream_ just behind the headers.
    bool read_headers() {
        ogg_page page;
        // The first pages start the streams; find the Theora one.
        while (!have_stream_) {
            if (!next_page(page)) return false;
            // Ogg puts the opening pages of all streams before any other page, so the search can
            // end here.
            if (!ogg_page_bos(&page)) return false;  // streams began without Theora
            has_vorbis_ = has_vorbis_ || starts_vorbis_stream(page);
            // Each opening page is tried in a stream state of its own, because its serial number
            // decides which pages that state accepts later.
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&page));
            ogg_stream_pagein(&trial, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&trial, &packet) == 1 &&
                th_.th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
                // The plain copy hands the trial's buffers to stream_, so the trial must not be
                // cleared on this branch; the destructor frees them through stream_.
                stream_ = trial;
                have_stream_ = true;
                headers_ = 1;
            } else {
                ogg_stream_clear(&trial);
            }
        }
        // Theora has three header packets: identification, comment and setup. The first was
        // consumed by the search above, and counting stops at three so that the first picture
        // packet stays in the stream for next_frame().
        while (headers_ < 3) {
            ogg_packet packet;
            const int r = ogg_stream_packetout(&stream_, &packet);
            // A gap is fatal here, unlike in next_frame(), because no picture can be decoded
            // without complete headers.
            if (r < 0) return false;
            if (r == 0) {
                if (!next_page(page)) return false;
                // A Vorbis stream may begin after the Theora one, so opening pages are still
                // checked here.
                has_vorbis_ = has_vorbis_ || starts_vorbis_stream(page);
                ogg_stream_pagein(&stream_, &page);  // pages of other streams are refused here
                continue;
            }
            if (th_.th_decode_headerin(&info_, &comment_, &setup_, &packet) <= 0) return false;
            ++headers_;
        }
        // Zero sizes would leave nothing to show, and a zero rate would break the division for
        // fps_ or the frame time 1 / fps_.
        if (info_.pic_width == 0 || info_.pic_height == 0 || info_.fps_numerator == 0 || info_.fps_denominator == 0)
            return false;
        // The picture is a window into a larger coded frame; convert() relies on this check to
        // stay inside the luma rows.
        if (info_.pic_x + info_.pic_width > info_.frame_width || info_.pic_y + info_.pic_height > info_.frame_height)
            return false;
        dec_ = th_.th_decode_alloc(&info_, setup_);
        return dec_ != nullptr;
    }

    enum class Frame { End, Same, New };
    // Decodes the next frame into the texture's pixels (untouched when it repeats the last).
    Frame next_frame(Texture& texture) {
        // Each turn takes one packet, or feeds one more page when the stream has none ready.
        // Packets that fail to decode are passed over, so End comes only when the file's bytes run
        // out.
        for (;;) {
            ogg_packet packet;
            const int r = ogg_stream_packetout(&stream_, &packet);
            if (r < 0) continue;  // a gap in the stream: carry on with what follows
            if (r == 0) {
                ogg_page page;
                if (!next_page(page)) return Frame::End;
                ogg_stream_pagein(&stream_, &page);
                continue;
            }
            ogg_int64_t granule = 0;
            const int d = th_.th_decode_packetin(dec_, &packet, &granule);
            if (d == TH_DUPFRAME) return Frame::Same;
            if (d != 0) continue;
            th_ycbcr_buffer planes;
            if (th_.th_decode_ycbcr_out(dec_, planes) != 0) continue;
            convert(planes, texture.edit_image().rgba);
            return Frame::New;
        }
    }

private:
    // Feeds the file to libogg in pieces of at most 4096 bytes, and only when no whole page is
    // buffered. A file of 10000 bytes goes in as 4096, 4096 and 1808.
    bool next_page(ogg_page& page) {
        for (;;) {
            const int r = ogg_sync_pageout(&sync_, &page);
            if (r == 1) return true;
            if (r < 0) continue;  // skipped damaged bytes
            if (pos_ >= data_.size()) return false;
            const std::size_t n = std::min<std::size_t>(4096, data_.size() - pos_);
            char* buf = ogg_sync_buffer(&sync_, static_cast<long>(n));
            std::memcpy(buf, data_.data() + pos_, n);
            ogg_sync_wrote(&sync_, static_cast<long>(n));
            pos_ += n;
        }
    }

    void convert(const th_ycbcr_buffer planes, std::vector<std::uint8_t>& rgba) const {
        const int w = static_cast<int>(info_.pic_width), h = static_cast<int>(info_.pic_height);
        const int px = static_cast<int>(info_.pic_x), py = static_cast<int>(info_.pic_y);
        // Shifts from luma to chroma coordinates: 4:2:0 halves both directions, 4:2:2 only the
        // horizontal, 4:4:4 neither.
        const int xs = info_.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int ys = info_.pixel_fmt == TH_PF_420 ? 1 : 0;
        rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
        for (int y = 0; y < h; ++y) {
            const unsigned char* yrow = planes[0].data + static_cast<std::ptrdiff_t>(py + y) * planes[0].stride;
            const int cy = (py + y) >> ys;
            const unsigned char* urow = planes[1].data + static_cast<std::ptrdiff_t>(cy) * planes[1].stride;
            const unsigned char* vrow = planes[2].data + static_cast<std::ptrdiff_t>(cy) * planes[2].stride;
            std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
            for (int x = 0; x < w; ++x) {
                // The offset is added before the shift, as chroma samples align with the coded
                // frame, not the picture. With px = 3 and xs = 1, x = 0 reads sample 1 and x = 1
                // reads sample 2.
                const int cx = (px + x) >> xs;
                // BT.601, studio range, in 16.16 fixed point.
                const int c = (yrow[px + x] - 16) * 76309;
                const int u = urow[cx] - 128, v = vrow[cx] - 128;
                // Adding 32768, half a unit, rounds to nearest. With neutral chroma (128), luma
                // 235 gives (219 * 76309 + 32768) >> 16 = 255 and luma 16 gives 0; results outside
                // 0 to 255 are clamped.
                out[x * 4 + 0] = clamp((c + 104597 * v + 32768) >> 16);
                out[x * 4 + 1] = clamp((c - 25675 * u - 53279 * v + 32768) >> 16);
                out[x * 4 + 2] = clamp((c + 132201 * u + 32768) >> 16);
                out[x * 4 + 3] = 255;
            }
        }
    }

    const TheoraLibrary& th_;
    const std::string& data_;
    std::size_t pos_ = 0;
    ogg_sync_state sync_;
    ogg_stream_state stream_{};
    bool have_stream_ = false;
    bool has_vorbis_ = false;
    int headers_ = 0;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* dec_ = nullptr;
};

VideoPlayer::VideoPlayer() : CanvasItem("VideoPlayer") {}
VideoPlayer::~VideoPlayer() { stop_voice(); }

const std::vector<std::uint8_t>& VideoPlayer::frame_rgba() const {
    static const std::vector<std::uint8_t> NONE;
    return texture_ && has_frame_ ? texture_->image().rgba : NONE;
}

bool VideoPlayer::open(const Content& content, std::string_view path) {
    auto data = content.exists(path) ? content.read(path) : std::nullopt;
    if (!data) {
        stop();
        decoder_.reset();
        missing_ = true;
        spdlog::warn("VideoPlayer: clip '{}' is missing", path);
        return false;
    }
    return open_bytes(std::move(*data));
}

bool VideoPlayer::open_bytes(std::string data) {
    // Stopping comes first, so that the old clip's voice ends before its sound and bytes are
    // replaced.
    stop();
    data_ = std::move(data);
    texture_.reset();
    has_frame_ = false;
    sound_.reset();
    // Parsing the headers is the whole test of a clip; no picture is decoded until play().
    missing_ = !restart_decoder();
    if (missing_) {
        decoder_.reset();
        width_ = height_ = 0;
        if (theora_library())
            spdlog::warn("VideoPlayer: the clip is no Theora video");
        else
            spdlog::warn("VideoPlayer: the clip cannot be played without the video library");
        return false;
    }
    texture_ = std::make_shared<Texture>(Image(width_, height_), "video");
    if (decoder_->has_vorbis()) {
        // The mixer reads the Vorbis stream of the same bytes and passes over the pictures.
        sound_ = AudioStream::from_bytes(std::vector<std::uint8_t>(data_.begin(), data_.end()), "the clip's sound");
    }
    return true;
}

// Rewinds by building a new decoder at the first byte of data_ and reading the headers again.
bool VideoPlayer::restart_decoder() {
    const TheoraLibrary* theora = theora_library();
    if (!theora) return false;
    decoder_ = std::make_unique<Decoder>(*theora, data_);
    if (!decoder_->read_headers()) return false;
    const th_info& info = decoder_->info();
    width_ = static_cast<int>(info.pic_width);
    height_ = static_cast<int>(info.pic_height);
    fps_ = static_cast<double>(info.fps_numerator) / static_cast<double>(info.fps_denominator);
    return true;
}

Rect2 VideoPlayer::rect() const {
    if (rect_.size.x > 0 && rect_.size.y > 0) return rect_;
    return Rect2(0, 0, width_, height_);
}

// Starts from the first picture, but does nothing while already playing; call stop() first to
// start over.
void VideoPlayer::play() {
    if (missing_ || playing_) return;
    if (!restart_decoder()) return;
    playing_ = true;
    clock_sec_ = 0.0;
    next_frame_sec_ = 0.0;
    frames_shown_ = 0;
    sound(true);
    process(0.0);  // the first picture shows at once
}

// Leaves the texture and has_frame_ alone, so the last picture stays visible, and does not emit
// finished.
void VideoPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    sound(false);
}

bool VideoPlayer::show_next_frame() {
    if (!decoder_ || !texture_) return false;
    const Decoder::Frame f = decoder_->next_frame(*texture_);
    if (f == Decoder::Frame::End) return false;
    // A repeat alone does not count as a picture, so draw() shows nothing until real pixels have
    // been decoded.
    has_frame_ = has_frame_ || f == Decoder::Frame::New;
    ++frames_shown_;
    // Due times add up from the frame rate, not from the caller's steps: at 25 frames a second
    // each picture, repeats included, lasts 0.04 s.
    next_frame_sec_ += 1.0 / fps_;
    return true;
}

// A long step decodes every picture it passes but signals once. At 25 frames a second, a step of
// 0.1 s after play() decodes those due at 0.04 and 0.08 and leaves 0.12 as the next.
void VideoPlayer::process(double dt_sec) {
    if (!playing_) return;
    clock_sec_ += dt_sec;
    bool changed = false;
    // A tiny tolerance keeps frame-exact steps from landing a hair early.
    while (playing_ && clock_sec_ + 1e-9 >= next_frame_sec_) {
        if (show_next_frame()) {
            changed = true;
            continue;
        }
        // A pass that showed no picture since play() is not looped, since restarting it could spin
        // here without end.
        if (loop_ && frames_shown_ > 0 && restart_decoder()) {
            // Carries the overshoot into the next pass: a 3 s clip ending at clock 3.01 goes on at
            // 0.01, and its first picture is due at once.
            clock_sec_ -= next_frame_sec_;
            next_frame_sec_ = 0.0;
            sound(false);
            sound(true);
            continue;
        }
        playing_ = false;
        sound(false);
        if (changed) {
            queue_redraw();
            frame_changed.emit();
        }
        // Emitted last, when the state is settled, so a handler may call play() again.
        finished.emit();
        return;
    }
    if (changed) {
        queue_redraw();
        frame_changed.emit();
    }
}

void VideoPlayer::draw(Canvas& canvas) {
    if (texture_ && has_frame_) canvas.draw_texture_rect(texture_, rect());
}

void VideoPlayer::set_bus(std::string bus) {
    bus_ = std::move(bus);
    if (AudioServer* s = voice_server_.get(); s && voice_.valid()) s->set_voice_bus(voice_, bus_);
}

void VideoPlayer::set_silent(bool on) {
    silent_ = on;
    // Turning the sound back on takes effect with the next play or loop.
    if (on) stop_voice();
}

// Any earlier voice is stopped on both paths, so a player never has two at once. The hook is
// called whether or not a voice could be started.
void VideoPlayer::sound(bool start) {
    stop_voice();
    if (silent_) return;
    if (start && sound_) {
        if (AudioServer* s = audio_server()) {
            voice_ = s->start_voice(*sound_, bus_, 0.0, VoiceParams{});
            voice_server_ = s;
        }
    }
    if (sound_hook_) sound_hook_(start, bus_);
}

// The voice belongs to the server that started it, which may be gone by now or differ from the
// current one, hence the weak reference. Calling this twice is harmless.
void VideoPlayer::stop_voice() {
    if (AudioServer* s = voice_server_.get(); s && voice_.valid()) s->stop_voice(voice_);
    voice_ = {};
    voice_server_.reset();
}

}  // namespace engine
