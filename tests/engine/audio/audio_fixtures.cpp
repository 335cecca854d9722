/*
 * Makes test sounds in memory: raw float samples and the same kind of sine packed as WAV, Ogg
 * Vorbis or MP3 bytes, plus a small bus layout. The three encoders start from one mono sine of
 * amplitude 0.5 and give every channel the same signal. The Ogg and MP3 encoders return an empty
 * vector when their library refuses the settings.
 */
#include "engine/audio/audio_fixtures.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace test_support {

engine::BusLayout music_and_effects_layout() {
    engine::BusLayout layout;
    // Music reaches Master through MusicDuck while SFX goes there directly, so the duck bus sits
    // on the music path alone.
    layout.buses = {{"Master", 0.0, false, ""},
                    {"Music", 0.0, false, "MusicDuck"},
                    {"MusicDuck", 0.0, false, "Master"},
                    {"SFX", 0.0, false, "Master"}};
    return layout;
}

namespace {

constexpr double TWO_PI = 6.283185307179586;

std::vector<float> mono_sine(double freq_hz, double amplitude, int rate, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    // The phase is computed from the index each time, so no rounding error builds up, and sample 0
    // is always zero. The rate must not be zero.
    for (int i = 0; i < frames; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<float>(amplitude * std::sin(TWO_PI * freq_hz * i / rate));
    return out;
}

void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    // Lowest byte first, as RIFF needs on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<float> sine_stereo(double freq_hz, double amplitude, int rate, int frames) {
    const auto m = mono_sine(freq_hz, amplitude, rate, frames);
    std::vector<float> out(m.size() * 2);
    for (std::size_t i = 0; i < m.size(); ++i) out[2 * i] = out[2 * i + 1] = m[i];
    return out;
}

float channel_peak(std::span<const float> stereo, int channel, std::size_t from) {
    float p = 0.0f;
    // The start is counted in frames, not samples: from 10 on channel 1 begins at index 21 and
    // then steps by 2. A start beyond the end gives 0.
    for (std::size_t i = from * 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2)
        p = std::max(p, std::fabs(stereo[i]));
    return p;
}

std::vector<std::uint8_t> encode_wav_16(double freq_hz, int rate, int channels, int frames) {
    const auto m = mono_sine(freq_hz, 0.5, rate, frames);
    const auto data_bytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. For 100 stereo frames the data is 400 bytes and this field 436.
    put_u32(b, 36 + data_bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(b, 16);
    put_u16(b, 1);
    put_u16(b, static_cast<std::uint16_t>(channels));
    put_u32(b, static_cast<std::uint32_t>(rate));
    put_u32(b, static_cast<std::uint32_t>(rate * channels * 2));
    put_u16(b, static_cast<std::uint16_t>(channels * 2));
    put_u16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put_u32(b, data_bytes);
    // Each mono sample is written once per channel, which gives the interleaved order. Going
    // through int16_t keeps the two's complement bits of negative samples.
    for (float s : m)
        for (int c = 0; c < channels; ++c)
            put_u16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    return b;
}

std::vector<std::uint8_t> encode_ogg(double freq_hz, int rate, int channels, int frames) {
    const auto m = mono_sine(freq_hz, 0.5, rate, frames);
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet hdr, hdr_comm, hdr_code;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdr_comm, &hdr_code);
    // A Vorbis stream must open with these three packets in this order. The flush below forces
    // them onto pages of their own, so the audio starts on a fresh page.
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdr_comm);
    ogg_stream_packetin(&os, &hdr_code);
    ogg_page og;
    auto write_page = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    while (ogg_stream_flush(&os, &og) != 0) write_page();
    int done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass finds 0 left and takes the other
        // branch.
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int c = 0; c < channels; ++c)
                std::memcpy(buf[c], m.data() + done, static_cast<std::size_t>(n) * sizeof(float));
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // Writing zero samples tells the encoder that the input has ended. Only then is the
            // last packet marked as end of stream, which sets eos and ends the loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        // Every block that is ready is drained before more input goes in. One pass may yield none,
        // as the encoder buffers samples.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    write_page();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // vorbis_info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<std::uint8_t> encode_mp3(double freq_hz, int rate, int channels, int frames) {
    const auto m = mono_sine(freq_hz, 0.5, rate, frames);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 1);  // the LAME tag carries the delay and padding for gapless decoding
    std::vector<std::uint8_t> out;
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    // This is LAME's worst-case output size for one call: 44100 frames give 62325 bytes.
    std::vector<unsigned char> buf(static_cast<std::size_t>(1.25 * frames + 7200));
    // The mono signal serves as both left and right.
    const int n =
        lame_encode_buffer_ieee_float(lame, m.data(), m.data(), frames, buf.data(), static_cast<int>(buf.size()));
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    // The encoder still holds samples back after the last call, and flushing writes them as the
    // final frames.
    const int tail = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
    if (tail > 0) out.insert(out.end(), buf.begin(), buf.begin() + tail);
    // The tag frame sits at the very start, written there once the length is known.
    std::vector<unsigned char> tag(8192);
    const std::size_t tag_len = lame_get_lametag_frame(lame, tag.data(), tag.size());
    // The tag is copied over the front of the stream, not inserted, so the length stays the same.
    // If there is no tag, or it is longer than the stream, the bytes are left alone.
    if (tag_len > 0 && tag_len <= out.size()) std::memcpy(out.data(), tag.data(), tag_len);
    lame_close(lame);
    return out;
}

}  // namespace test_support
