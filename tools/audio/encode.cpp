/*
 * Converts between Stereo buffers and audio files. Both writers encode the whole clip into memory
 * first and pass the bytes to write_file only at the end, so a failed encode leaves the target
 * untouched. read_wav goes the other way, loading a whole file and walking its chunks until it
 * meets the sample data.
 */
#include "encode.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace audio_gen {

namespace {

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Written beside the target and renamed, so an interrupted build leaves no half file.
    const std::string tmp = path + ".part";
    // An error in ec is not examined: if the directory is missing, opening the part file fails and
    // reports it.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

void append(std::vector<unsigned char>& out, const unsigned char* p, long n) { out.insert(out.end(), p, p + n); }

}  // namespace

// Follows libvorbis's fixed order: info, comment, analysis state, block, three header packets,
// then audio. quality is the encoder's variable bit rate setting, not a bit rate.
bool write_ogg(const std::string& path, const Stereo& audio, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, RATE, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Gloamride");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x476c6f61);  // fixed serial: the same bytes every build
    std::vector<unsigned char> bytes;
    ogg_page og;
    ogg_packet op;
    {
        ogg_packet h, hc, hcode;
        vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
        ogg_stream_packetin(&os, &h);
        ogg_stream_packetin(&os, &hc);
        ogg_stream_packetin(&os, &hcode);
        // Flushing forces the headers out even on a part-filled page, because Vorbis requires
        // audio to begin on a fresh page.
        while (ogg_stream_flush(&os, &og) != 0) {
            append(bytes, og.header, og.header_len);
            append(bytes, og.body, og.body_len);
        }
    }
    const std::size_t n = audio.frames();
    constexpr std::size_t CHUNK = 4096;
    bool eos = false;
    for (std::size_t pos = 0; !eos;) {
        // For 10000 frames this gives 4096, 4096, 1808 and then 0. The 0 turn signals the end, so
        // an empty clip goes straight to it.
        const std::size_t take = std::min(CHUNK, n - pos);
        if (take == 0) {
            // Writing zero samples tells libvorbis the input is over; it then releases its last
            // blocks and marks the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(take));
            for (std::size_t i = 0; i < take; ++i) {
                buf[0][i] = static_cast<float>(audio.l[pos + i]);
                buf[1][i] = static_cast<float>(audio.r[pos + i]);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(take));
            pos += take;
        }
        // One chunk may yield no block or several, since the encoder holds samples back for
        // overlapping windows, so each stage is drained until it has nothing left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    append(bytes, og.header, og.header_len);
                    append(bytes, og.body, og.body_len);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Ends the loop even if no page carried the end mark; otherwise take would stay 0 and the
        // loop would go on.
        if (take == 0 && !eos) {
            // Flush whatever remains once the end has been written.
            while (ogg_stream_flush(&os, &og) != 0) {
                append(bytes, og.header, og.header_len);
                append(bytes, og.body, og.body_len);
            }
            eos = true;
        }
    }
    // Torn down in reverse order, as the block refers to the analysis state and that state to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return write_file(path, bytes);
}

bool write_mp3(const std::string& path, const Stereo& audio, int kbps) {
    // Compares every sample exactly; a single difference makes the file joint stereo.
    const bool mono = audio.l == audio.r;
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, RATE);
    // Set explicitly because LAME may otherwise choose a lower output rate to suit the bit rate.
    lame_set_out_samplerate(gf, RATE);
    lame_set_num_channels(gf, mono ? 1 : 2);
    lame_set_mode(gf, mono ? MONO : JOINT_STEREO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);  // the Info frame tells decoders the exact length
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    const std::size_t n = audio.frames();
    std::vector<float> l(audio.l.begin(), audio.l.end()), r(audio.r.begin(), audio.r.end());
    // LAME's float input has full scale at 1.0, so overshoots are limited here.
    for (float& v : l) v = std::clamp(v, -1.0f, 1.0f);
    for (float& v : r) v = std::clamp(v, -1.0f, 1.0f);
    // LAME's documented worst case is 1.25 * n + 7200 bytes; the rest leaves room for the flush.
    // 44100 frames give 78709 bytes.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(1.25 * static_cast<double>(n) + 7200 + 16384));
    const int wrote = lame_encode_buffer_ieee_float(gf, l.data(), mono ? nullptr : r.data(), static_cast<int>(n),
                                                    bytes.data(), static_cast<int>(bytes.size()));
    if (wrote < 0) {
        lame_close(gf);
        return false;
    }
    std::size_t used = static_cast<std::size_t>(wrote);
    const int tail = lame_encode_flush(gf, bytes.data() + used, static_cast<int>(bytes.size() - used));
    if (tail < 0) {
        lame_close(gf);
        return false;
    }
    used += static_cast<std::size_t>(tail);
    bytes.resize(used);
    // The Info frame is written last but sits first in the file.
    unsigned char tag[8192];
    // Must come after the flush, when the totals are known, and before lame_close. It overwrites
    // the placeholder frame LAME put at the start.
    const std::size_t tag_len = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tag_len > 0 && tag_len <= bytes.size()) std::memcpy(bytes.data(), tag, tag_len);
    lame_close(gf);
    return write_file(path, bytes);
}

std::optional<WavData> read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Assembles little-endian values byte by byte, whatever the host's order. Neither helper
    // checks bounds, so callers must.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
               static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t len = u32(at + 4);
        const std::size_t body = at + 8;
        // Only the data chunk may claim more than the file holds, as a writer that streams cannot
        // know the length in advance.
        if (body + len > b.size() && std::memcmp(b.data() + at, "data", 4) != 0) return std::nullopt;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && len >= 16) {
            if (u16(body) != 1) return std::nullopt;  // plain PCM only
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format chunk must come first: without it bits is still 0 and the file is
            // refused.
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return std::nullopt;
            const std::size_t avail = std::min<std::size_t>(len, b.size() - body);
            // A trailing partial frame is dropped: 10 bytes of stereo give 2 frames.
            const std::size_t frames = avail / (2u * static_cast<std::size_t>(channels));
            WavData w;
            w.rate = rate;
            w.audio.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const std::size_t p = body + i * 2u * static_cast<std::size_t>(channels);
                // The signed cast maps 0x8000 to -1.0 and 0x7FFF to just under 1.0.
                const double left = static_cast<std::int16_t>(u16(p)) / 32768.0;
                const double right = channels == 2 ? static_cast<std::int16_t>(u16(p + 2)) / 32768.0 : left;
                w.audio.l[i] = left;
                w.audio.r[i] = right;
            }
            return w;
        }
        // Chunks are padded to even length: a body at 20 with 5 bytes puts the next chunk at 26.
        at = body + len + (len & 1u);
    }
    return std::nullopt;
}

}  // namespace audio_gen
