/*
 * Decodes Ogg Vorbis and MP3 data into interleaved stereo float frames, whatever the source's
 * channel count. The format is told from the leading bytes, and a decoder is handed out only after
 * its open() has succeeded and filled in the sample rate, channel count and length. Each decoder
 * owns a byte reader that the C library calls back into by address, so the reader must stay in
 * place until the library handle is closed. A read that returns fewer frames than asked means the
 * data ended or could not be decoded further.
 */
#include "engine/audio/audio_decoder.h"

#include <mpg123.h>
#include <spdlog/spdlog.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Sequential reads and seeks over a file or a memory block, behind the C callbacks of both libraries.
class ByteReader {
public:
    // Memory wins over the path, and the shared pointer keeps the block alive as long as the
    // reader.
    explicit ByteReader(const AudioBytes& bytes) : memory_(bytes.memory) {
        if (!memory_) file_ = std::fopen(bytes.path.c_str(), "rb");
    }
    ~ByteReader() {
        if (file_) std::fclose(file_);
    }
    // A copy would close the same FILE twice.
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Must be checked before any read, seek or tell: with neither source, those would go through a
    // null memory_.
    bool ok() const { return memory_ || file_; }

    std::size_t read(void* dst, std::size_t size) {
        if (file_) return std::fread(dst, 1, size, file_);
        // Clamping pos_ keeps the unsigned subtraction from wrapping. With 100 bytes and pos_ at
        // 90, a request for 64 gets 10 and the next gets 0, which the libraries take as the end.
        const std::size_t left = memory_->size() - std::min<std::size_t>(pos_, memory_->size());
        const std::size_t n = std::min(size, left);
        if (n > 0) std::memcpy(dst, memory_->data() + pos_, n);
        pos_ += n;
        return n;
    }
    // Like fseek: returns false when the target lies outside the data.
    bool seek(std::int64_t offset, int whence) {
        if (file_) return fseeko(file_, static_cast<off_t>(offset), whence) == 0;
        const auto size = static_cast<std::int64_t>(memory_->size());
        std::int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<std::int64_t>(pos_);
        if (whence == SEEK_END) base = size;
        const std::int64_t target = base + offset;
        // A target equal to size is allowed, since seeking to the end and asking for the position
        // is how a length is found.
        if (target < 0 || target > size) return false;
        pos_ = static_cast<std::size_t>(target);
        return true;
    }
    std::int64_t tell() const {
        if (file_) return static_cast<std::int64_t>(ftello(file_));
        return static_cast<std::int64_t>(pos_);
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> memory_;
    std::FILE* file_ = nullptr;
    std::size_t pos_ = 0;
};

// Interleaves the first two channels (a mono sound is doubled) into out.
void to_stereo(float* out, const float* const* planes, int channels, int frames) {
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = planes[0][i];
        out[2 * i + 1] = planes[channels > 1 ? 1 : 0][i];
    }
}

class VorbisDecoder final : public AudioDecoder {
public:
    explicit VorbisDecoder(const AudioBytes& bytes) : reader_(bytes) {}
    ~VorbisDecoder() override {
        if (open_) ov_clear(&vf_);
    }

    bool open() {
        if (!reader_.ok()) return false;
        ov_callbacks cb{};
        cb.read_func = [](void* dst, size_t size, size_t count, void* self) -> size_t {
            // Guards the division below; like fread, the callback answers in whole items, not
            // bytes.
            if (size == 0) return 0;
            return static_cast<ByteReader*>(self)->read(dst, size * count) / size;
        };
        cb.seek_func = [](void* self, ogg_int64_t offset, int whence) -> int {
            return static_cast<ByteReader*>(self)->seek(offset, whence) ? 0 : -1;
        };
        // Without a close callback the library leaves the source alone, and reader_ closes it
        // itself.
        cb.close_func = nullptr;
        cb.tell_func = [](void* self) -> long { return static_cast<long>(static_cast<ByteReader*>(self)->tell()); };
        if (ov_open_callbacks(&reader_, &vf_, nullptr, 0, cb) != 0) return false;
        // Set before the checks that follow, so a stream rejected by them is still cleared in the
        // destructor.
        open_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1 || info->rate <= 0) return false;
        sample_rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        const ogg_int64_t total = ov_pcm_total(&vf_, -1);
        // A negative total is an error code, so a length of 0 also stands for unknown.
        length_frames_ = total > 0 ? total : 0;
        return true;
    }

    int read(float* out, int frames) override {
        int done = 0;
        while (done < frames) {
            float** planes = nullptr;
            // The library may give fewer frames than asked, hence the loop. The planes are its own
            // buffers and are copied out before the next call.
            const long got = ov_read_float(&vf_, &planes, frames - done, &section_);
            if (got == OV_HOLE) continue;  // a gap in the page stream; the next read goes on
            if (got <= 0) break;
            to_stereo(out + 2 * done, planes, channels_, static_cast<int>(got));
            done += static_cast<int>(got);
        }
        return done;
    }

    bool seek_frame(std::int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }

private:
    ByteReader reader_;
    OggVorbis_File vf_{};
    int section_ = 0;
    bool open_ = false;
};

class Mp3Decoder final : public AudioDecoder {
public:
    explicit Mp3Decoder(const AudioBytes& bytes) : reader_(bytes) {}
    ~Mp3Decoder() override {
        // open() can fail at several points after the handle is made; all of them rely on this to
        // free it.
        if (mh_) {
            mpg123_close(mh_);
            mpg123_delete(mh_);
        }
    }

    bool open() {
        if (!reader_.ok()) return false;
        int err = MPG123_OK;
        mh_ = mpg123_new(nullptr, &err);
        if (!mh_) return false;
        mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
        // Drops every output format, then allows only 32-bit float at each supported rate, so the
        // rate follows the file while the sample type is what read() expects.
        mpg123_format_none(mh_);
        const long* rates = nullptr;
        std::size_t rate_count = 0;
        mpg123_rates(&rates, &rate_count);
        for (std::size_t i = 0; i < rate_count; ++i)
            mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        auto read_cb = [](void* self, void* dst, size_t n) -> mpg123_ssize_t {
            return static_cast<mpg123_ssize_t>(static_cast<ByteReader*>(self)->read(dst, n));
        };
        auto seek_cb = [](void* self, off_t offset, int whence) -> off_t {
            auto* r = static_cast<ByteReader*>(self);
            // Answers with the new position, as lseek does, where the Vorbis callback answers 0.
            return r->seek(offset, whence) ? static_cast<off_t>(r->tell()) : static_cast<off_t>(-1);
        };
        if (mpg123_replace_reader_handle(mh_, read_cb, seek_cb, nullptr) != MPG123_OK) return false;
        if (mpg123_open_handle(mh_, &reader_) != MPG123_OK) return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1) return false;
        mpg123_format_none(mh_);
        mpg123_format(mh_, rate, channels, MPG123_ENC_FLOAT_32);  // the format stays fixed from here on
        sample_rate_ = static_cast<int>(rate);
        channels_ = channels;
        mpg123_scan(mh_);  // exact length, even for files without a length header
        const off_t length = mpg123_length(mh_);
        length_frames_ = length > 0 ? static_cast<std::int64_t>(length) : 0;
        mpg123_seek(mh_, 0, SEEK_SET);
        return true;
    }

    int read(float* out, int frames) override {
        int done = 0;
        std::vector<float>& buf = scratch_;
        while (done < frames) {
            // mpg123 counts bytes, the caller frames: 512 stereo frames are 1024 floats or 4096
            // bytes, and the 4096 bytes returned divide back to 512.
            const std::size_t want = static_cast<std::size_t>(frames - done) * static_cast<std::size_t>(channels_);
            buf.resize(want);
            std::size_t bytes = 0;
            const int rc = mpg123_read(mh_, buf.data(), want * sizeof(float), &bytes);
            const int got = static_cast<int>(bytes / sizeof(float) / static_cast<std::size_t>(channels_));
            for (int i = 0; i < got; ++i) {
                out[2 * (done + i)] = buf[static_cast<std::size_t>(i * channels_)];
                out[2 * (done + i) + 1] = buf[static_cast<std::size_t>(i * channels_ + (channels_ > 1 ? 1 : 0))];
            }
            // Counted before rc is examined, because the call that reports the end may still have
            // delivered samples.
            done += got;
            // A format notice can come with no samples, so it is tested before the got == 0 check,
            // which would take it for the end.
            if (rc == MPG123_NEW_FORMAT) continue;
            if (rc != MPG123_OK || got == 0) break;
        }
        return done;
    }

    bool seek_frame(std::int64_t frame) override { return mpg123_seek(mh_, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    ByteReader reader_;
    mpg123_handle* mh_ = nullptr;
    std::vector<float> scratch_;
};

}  // namespace

AudioFormat sniff_audio_format(const std::uint8_t* d, std::size_t n) {
    if (n >= 4 && std::memcmp(d, "OggS", 4) == 0) return AudioFormat::Ogg;
    if (n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WAVE", 4) == 0) return AudioFormat::Wav;
    if (n >= 3 && std::memcmp(d, "ID3", 3) == 0) return AudioFormat::Mp3;
    // Eleven set bits: 0xFF, then the top three of the next byte, so FF FB passes and FF 1F does
    // not. This loosest test comes last.
    if (n >= 2 && d[0] == 0xFF && (d[1] & 0xE0) == 0xE0) return AudioFormat::Mp3;  // a frame sync
    return AudioFormat::Unknown;
}

std::unique_ptr<AudioDecoder> open_audio_decoder(const AudioBytes& bytes, AudioFormat format) {
    if (format == AudioFormat::Ogg) {
        auto dec = std::make_unique<VorbisDecoder>(bytes);
        if (dec->open()) return dec;
    } else if (format == AudioFormat::Mp3) {
        auto dec = std::make_unique<Mp3Decoder>(bytes);
        if (dec->open()) return dec;
    }
    // Reached when open() fails, and for Wav and Unknown, which have no decoder here, so callers
    // must check for null.
    return nullptr;
}

}  // namespace engine
