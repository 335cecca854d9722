// gloamride_audio: makes one generated sound file per run, so the build runs many at once.
//   gloamride_audio music <track> <out.ogg>
//   gloamride_audio cue <name> <take> <out.mp3>
//   gloamride_audio voice <in.wav> <out.mp3>   (a spoken line shaped by sox, resampled and encoded)
//   gloamride_audio cave <name> <out.wav>      (the opening intro's pick-up, strike and breakthrough)
//   gloamride_audio list-music | list-cues
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cave.h"
#include "cues.h"
#include "encode.h"
#include "music.h"

using namespace audio_gen;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: gloamride_audio music <track> <out> | cue <name> <take> <out> | voice <in.wav> <out> | cave "
                 "<name> <out>\n");
    return 2;
}

// Linear resampling to the mixer's rate; voices are speech, so this is plenty.
Stereo resample(const Stereo& in, int rate) {
    if (rate == RATE || in.frames() == 0) return in;
    const double ratio = static_cast<double>(rate) / RATE;
    const auto n = static_cast<std::size_t>(static_cast<double>(in.frames()) / ratio);
    Stereo out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double src = static_cast<double>(i) * ratio;
        const auto k = static_cast<std::size_t>(src);
        const double f = src - static_cast<double>(k);
        const std::size_t k1 = std::min(k + 1, in.frames() - 1);
        out.l[i] = in.l[k] * (1 - f) + in.l[k1] * f;
        out.r[i] = in.r[k] * (1 - f) + in.r[k1] * f;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "list-music") {
        for (const auto& n : track_names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (cmd == "list-cues") {
        for (const auto& n : cue_names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (cmd == "music" && argc == 4) {
        const auto track = render_track(argv[2]);
        if (!track) {
            std::fprintf(stderr, "gloamride_audio: no track named %s\n", argv[2]);
            return 1;
        }
        if (!write_ogg(argv[3], track->audio, 0.3f)) {
            std::fprintf(stderr, "gloamride_audio: could not write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (cmd == "cue" && argc == 5) {
        const int take = std::atoi(argv[3]);
        const auto cue = render_cue(argv[2], take);
        if (!cue) {
            std::fprintf(stderr, "gloamride_audio: no cue named %s (take %s)\n", argv[2], argv[3]);
            return 1;
        }
        if (!write_mp3(argv[4], *cue, 96)) {
            std::fprintf(stderr, "gloamride_audio: could not write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    if (cmd == "cave" && argc == 4) {
        const auto sound = render_cave_sound(argv[2]);
        if (!sound) {
            std::fprintf(stderr, "gloamride_audio: no cave sound named %s\n", argv[2]);
            return 1;
        }
        if (!write_wav(argv[3], *sound)) {
            std::fprintf(stderr, "gloamride_audio: could not write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (cmd == "voice" && argc == 4) {
        const auto wav = read_wav(argv[2]);
        if (!wav) {
            std::fprintf(stderr, "gloamride_audio: %s is no 16-bit PCM WAV file\n", argv[2]);
            return 1;
        }
        Stereo s = resample(wav->audio, wav->rate);
        // Held at -3 dBFS: a voice line never clips.
        normalize(s, -3.0);
        if (!write_mp3(argv[3], s, 96)) {
            std::fprintf(stderr, "gloamride_audio: could not write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    return usage();
}
