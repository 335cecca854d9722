// The yardstick for the renderer: plain SDL2 + OpenGL 3.3 drawing the same load as
// render_bench (32 x 32 textured quads from one atlas, plus 300 ten-point stars), written
// as tightly as a careful hand would: each quad is four vertices drawn through one 16-bit
// index buffer made once (glDrawElements), the stars follow in the same vertex buffer and
// go in a second call (glDrawArrays), the buffer is orphaned and refilled every frame, as a
// game's moving sprites need, and each frame is cleared, presented at 1920 x 1080 and
// waited for. Needs a display (run under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/thread_cpu.h"

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
// The most quads one 16-bit index buffer reaches (four vertices each).
constexpr int MAX_QUADS = 16384;

const char* const VS = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x / 960.0 - 1.0, 1.0 - a_pos.y / 540.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* const FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

struct V {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

GLuint program() {
    const auto shader = [](GLenum type, const char* src) {
        const GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, VS));
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, FS));
    glLinkProgram(p);
    return p;
}

struct Bare {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint prog = 0, vao = 0, vbo = 0, ibo = 0, tex = 0;

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window =
            SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        SDL_GL_SetSwapInterval(0);
        prog = program();
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, r)));
        // Two triangles a quad, corners 0-1-2 and 0-2-3, for every quad a frame can hold.
        std::vector<std::uint16_t> indices;
        indices.reserve(static_cast<std::size_t>(MAX_QUADS) * 6);
        for (int q = 0; q < MAX_QUADS; ++q) {
            const auto b = static_cast<std::uint16_t>(q * 4);
            indices.insert(indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                                           static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);  // kept by the vertex array
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        // A 1024 atlas whose top row holds eight 32 x 32 frames, one white texel for the stars.
        std::vector<std::uint8_t> texels(1024 * 1024 * 4, 255);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) texels[(y * 1024 + x) * 4 + 3] = (x + y) % 7 ? 255 : 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glUseProgram(prog);
        glUniform1i(glGetUniformLocation(prog, "u_texture"), 0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return true;
    }
    ~Bare() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

void quad(std::vector<V>& out, float x, float y, float u0) {
    const float u1 = u0 + 32.0f / 1024.0f, v1 = 32.0f / 1024.0f;
    out.insert(out.end(),
               {V{x - 16, y - 16, u0, 0, 255, 255, 255, 255}, V{x + 16, y - 16, u1, 0, 255, 255, 255, 255},
                V{x + 16, y + 16, u1, v1, 255, 255, 255, 255}, V{x - 16, y + 16, u0, v1, 255, 255, 255, 255}});
}

void star(std::vector<V>& out, float x, float y, float turn) {
    static const float pts[10][2] = {{0, -30}, {7, -9},   {29, -9}, {11, 4},   {18, 25},
                                     {0, 12},  {-18, 25}, {-11, 4}, {-29, -9}, {-7, -9}};
    const float c = std::cos(turn), s = std::sin(turn), white = 0.5f / 1024.0f;
    const auto at = [&](int i) {
        return V{x + pts[i][0] * c - pts[i][1] * s,
                 y + pts[i][0] * s + pts[i][1] * c,
                 white,
                 1.0f - white,
                 230,
                 153,
                 51,
                 204};
    };
    // A fan from the centre covers the star (it is star-shaped about it).
    const V mid{x, y, white, 1.0f - white, 230, 153, 51, 204};
    for (int i = 0; i < 10; ++i) out.insert(out.end(), {mid, at(i), at((i + 1) % 10)});
}

// sprites = 0 is clear and present alone; otherwise 300 stars come with them.
void BM_BareGlFrame(benchmark::State& state) {
    Bare gl;
    if (!gl.open()) {
        state.SkipWithError("no OpenGL 3.3 window (run under xvfb-run)");
        return;
    }
    const auto sprites = static_cast<int>(state.range(0));
    if (sprites > MAX_QUADS) {
        state.SkipWithError("more quads than one index buffer reaches");
        return;
    }
    const int stars = sprites > 0 ? 300 : 0;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xs(0, WIDTH), ys(0, HEIGHT);
    std::vector<float> pos;
    for (int i = 0; i < 2 * (sprites + stars); ++i) pos.push_back(i % 2 ? ys(rng) : xs(rng));
    std::vector<V> verts;
    long frame = 0;
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    const auto draw = [&] {
        verts.clear();
        for (int i = 0; i < sprites; ++i)
            quad(verts, pos[2 * i], pos[2 * i + 1], static_cast<float>((i + frame / 5) % 8) * 32.0f / 1024.0f);
        const auto quad_vertices = static_cast<GLint>(verts.size());
        for (int i = 0; i < stars; ++i)
            star(verts, pos[2 * (sprites + i)], pos[2 * (sprites + i) + 1], static_cast<float>(frame) / 60.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!verts.empty()) {
            const auto bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(V));
            glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
            glDrawElements(GL_TRIANGLES, sprites * 6, GL_UNSIGNED_SHORT, nullptr);
            glDrawArrays(GL_TRIANGLES, quad_vertices, static_cast<GLsizei>(verts.size()) - quad_vertices);
        }
        SDL_GL_SwapWindow(gl.window);
        glFinish();
        ++frame;
    };
    draw();
    const bench::ThreadCpu before = bench::thread_cpu();
    for (auto _ : state) draw();
    const bench::ThreadCpu after = bench::thread_cpu();
    const auto frames_run = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // The CPU time per frame of this thread (the program and the driver's vertex work) and of
    // the rasteriser's threads: on a shared machine they follow the work where the wall clock
    // follows the load.
    state.counters["cpu_ms"] = (after.main_ms - before.main_ms) / frames_run;
    state.counters["raster_cpu_ms"] = (after.raster_ms - before.raster_ms) / frames_run;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareGlFrame)->Arg(0)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
