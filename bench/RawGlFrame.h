/*
 * Draws one fixed picture with plain GL calls inside a window and context of its own, for timing
 * and for comparing pixels. init() has to succeed first; it makes the caller's context current
 * again, so makeCurrent() comes before draw() or readPixels(). draw() has buildQuads() fill the
 * vertex and index arrays, then calls drawRange() once per shader program. The arrays are sized
 * once in makeObjects() and hold sprites first and flat quads after them, an order that the
 * offsets in draw() and the index bases in buildQuads() both depend on.
 */
#pragma once

// The raw GL ES 2 frame the renderer's frame is measured against: the content of FrameContent.h drawn
// by hand-written code on a hidden SDL offscreen window with the desktop window's context attributes.
// Each frame it rebuilds the 550 quads into one reused array and draws them with the call stream a
// batched 2D frame needs: one clear, two glDrawElements (sprites, then quads), one vertex and one index
// upload per draw, one texture bind, and the same shaders and blend factors as the renderer, so the
// pixels match.

#include "bench/FrameContent.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

class RawGlFrame {
public:
    RawGlFrame() = default;
    RawGlFrame(const RawGlFrame&) = delete;
    RawGlFrame& operator=(const RawGlFrame&) = delete;
    // The glDelete calls act on the current context, so this one is made current first. GL ignores
    // names that are still 0, which lets the same code clean up after an init() that stopped
    // halfway. Another context that was current before is not restored here.
    ~RawGlFrame() {
        if (m_context != nullptr) {
            SDL_GL_MakeCurrent(m_window, m_context);
            glDeleteProgram(m_texturedProgram);
            glDeleteProgram(m_flatProgram);
            glDeleteBuffers(2, m_buffers);
            glDeleteTextures(1, &m_texture);
            SDL_GL_DeleteContext(m_context);
        }
        // A window exists only if the video subsystem was started, so this gives back the
        // reference init() took.
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    /// Makes the window, the context and the GL objects; the context current before is current again
    /// on return. False with SDL's or the driver's message in `error()`.
    bool init() {
        // Read before anything below can change it, since SDL_GL_CreateContext makes the new
        // context current.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        // SDL picks the driver when the video subsystem starts, so the hint has to come first. If
        // video is already running, SDL only adds a reference and keeps the running driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return false;
        }
        // As engine/app/Window.cpp asks for its context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // SDL reads the attributes above when it makes the window and the context, so they must be
        // set before both calls.
        m_window = SDL_CreateWindow("raw-gl-frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame::kWidth,
                                    frame::kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (m_window == nullptr) {
            m_error = SDL_GetError();
            // The destructor quits the subsystem only when there is a window, so this path has to
            // do it here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (m_context == nullptr) {
            m_error = SDL_GetError();
            // The window stays in m_window, and the destructor destroys it and quits the
            // subsystem.
            return false;
        }
        SDL_GL_MakeCurrent(m_window, m_context);
        SDL_GL_SetSwapInterval(0);
        // The result is kept until the previous context is current again, so a failed build
        // restores it too. If there was none, this context stays current.
        bool ok = makeObjects();
        if (previousContext != nullptr) {
            SDL_GL_MakeCurrent(previousWindow, previousContext);
        }
        return ok;
    }

    void makeCurrent() const { SDL_GL_MakeCurrent(m_window, m_context); }
    [[nodiscard]] const char* error() const { return m_error.c_str(); }

    /// One frame, finished (glFinish), in this object's context.
    void draw() {
        buildQuads();
        glViewport(0, 0, frame::kWidth, frame::kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Colour is weighted by source alpha, but alpha itself by one, so an opaque target stays
        // opaque: source alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors it
        // would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Both buffers stay bound for the whole frame, and drawRange() uploads into whatever is
        // bound.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        // Slots 0 to 2 are the ones link() assigns in both programs, so enabling them once serves
        // both draws.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
        }
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Four vertices per sprite: with 500 sprites the flat quads begin at vertex 2000, and the
        // 50 quads take the remaining 200.
        const size_t spriteVertices = static_cast<size_t>(frame::kSprites) * 4;
        drawRange(m_texturedProgram, m_texturedView, 0, spriteVertices);
        drawRange(m_flatProgram, m_flatView, spriteVertices, m_vertices.size() - spriteVertices);
        // Waits until the GPU has finished, so a timer around draw() covers the rendering and not
        // just the submission of commands.
        glFinish();
    }

    /// The frame's pixels, rows bottom first, RGBA.
    [[nodiscard]] std::vector<uint8_t> readPixels() const {
        std::vector<uint8_t> px(static_cast<size_t>(frame::kWidth) * frame::kHeight * 4);
        // Rows without padding are what px is sized for: 750 * 1334 * 4 = 4,002,000 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame::kWidth, frame::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

private:
    // Uploaded byte for byte, 8 + 4 + 8 = 20 bytes each. drawRange() takes stride and offsets from
    // this struct, but a change of a field's type or count also needs a change in its
    // glVertexAttribPointer calls.
    struct Vertex {
        float x, y;
        uint8_t rgba[4];
        float u, v;
    };

    // Needs the new context current. On failure the objects already made stay in the members for
    // the destructor to delete.
    bool makeObjects() {
        const char* vertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_view;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
        const char* textured = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";
        const char* flat = R"(
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
)";
        m_texturedProgram = link(vertex, textured);
        m_flatProgram = link(vertex, flat);
        if (m_texturedProgram == 0 || m_flatProgram == 0) {
            return false;
        }
        m_texturedView = glGetUniformLocation(m_texturedProgram, "u_view");
        m_flatView = glGetUniformLocation(m_flatProgram, "u_view");
        // glUniform1i writes to the program in use, so the program is selected first. Unit 0 is
        // the active unit by default, and draw() binds the atlas there.
        glUseProgram(m_texturedProgram);
        glUniform1i(glGetUniformLocation(m_texturedProgram, "u_texture"), 0);
        glGenBuffers(2, m_buffers);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // glTexImage2D reads kAtlasSize * kAtlasSize * 4 bytes from this array, so it must hold at
        // least that many.
        std::vector<uint8_t> px = frame::atlasPixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame::kAtlasSize, frame::kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them
        // the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const size_t quads = static_cast<size_t>(frame::kSprites + frame::kQuads);
        // buildQuads() writes through a raw pointer and never resizes, so these sizes must match
        // its loops: 550 quads make 2200 vertices and 3300 indices.
        m_vertices.resize(quads * 4);
        m_indices.resize(quads * 6);
        // GL keeps an error until it is read, so this one check covers the calls above it.
        if (glGetError() != GL_NO_ERROR) {
            m_error = "GL error while making the objects";
            return false;
        }
        return true;
    }

    // Returns 0 on failure. A shader that does not compile leaves its log in m_error but does not
    // end the loop; linking then fails because of it, and that is where the program is deleted.
    GLuint link(const char* vertex, const char* fragment) {
        GLuint program = glCreateProgram();
        const char* sources[2] = {vertex, fragment};
        const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        for (int i = 0; i < 2; ++i) {
            GLuint shader = glCreateShader(types[i]);
            glShaderSource(shader, 1, &sources[i], nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (ok == 0) {
                char log[512] = {};
                glGetShaderInfoLog(shader, sizeof log, nullptr, log);
                m_error = log;
            }
            glAttachShader(program, shader);
            // An attached shader is only marked for deletion and goes away with the program, so
            // its name need not be kept.
            glDeleteShader(shader);
        }
        // Bindings take effect at the next link, so they come before glLinkProgram. Without them
        // the driver could number the attributes differently in each program.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    // Each sprite a 64 x 64 cell centred on its point and turned clockwise: x' = a x + c y + tx with the
    // terms in the order the scene's transforms multiply out, so the pixels match to the bit.
    void buildQuads() {
        const float half = frame::kCell / 2;
        const float atlas = static_cast<float>(frame::kAtlasSize);
        // One pointer runs through both loops, so the flat quads land right after the last sprite.
        Vertex* v = m_vertices.data();
        for (int i = 0; i < frame::kSprites; ++i, v += 4) {
            frame::SpritePlacement s = frame::sprite(i);
            // The matrix turns counter-clockwise for positive angles with y up, hence the minus. A
            // rotation of 90 gives a = 0 and b = -1, so the direction (1, 0) becomes (0, -1), a
            // clockwise turn.
            const float radians = -s.rotation * std::numbers::pi_v<float> / 180.0f;
            const float a = std::cos(radians);
            const float b = std::sin(radians);
            const float c = -b;
            const float d = a;
            // Chosen so that the cell's centre lands on the sprite's point: at rotation 0 with a
            // cell of 64, tx is s.x - 32, and the local x of 32 maps to s.x.
            const float tx = a * -half + c * -half + s.x;
            const float ty = b * -half + d * -half + s.y;
            const float u0 = s.cellX / atlas;
            const float u1 = (s.cellX + frame::kCell) / atlas;
            const float v0 = s.cellY / atlas;
            const float v1 = (s.cellY + frame::kCell) / atlas;
            // Bottom left, bottom right, top left, top right. The bottom corners take the larger
            // v, so the cell's row at cellY is drawn at the top.
            const float corners[4][4] = {{0, 0, u0, v1},
                                         {frame::kCell, 0, u1, v1},
                                         {0, frame::kCell, u0, v0},
                                         {frame::kCell, frame::kCell, u1, v0}};
            for (int k = 0; k < 4; ++k) {
                const float x = corners[k][0];
                const float y = corners[k][1];
                v[k] = {a * x + c * y + tx, b * x + d * y + ty, {255, 255, 255, 255}, corners[k][2], corners[k][3]};
            }
        }
        for (int i = 0; i < frame::kQuads; ++i, v += 4) {
            frame::QuadPlacement q = frame::quad(i);
            const float x[4] = {q.x, q.x + frame::kQuadWidth, q.x, q.x + frame::kQuadWidth};
            const float y[4] = {q.y, q.y, q.y + frame::kQuadHeight, q.y + frame::kQuadHeight};
            for (int c = 0; c < 4; ++c) {
                v[c] = {x[c], y[c], {255, 255, 255, frame::kQuadAlpha}, 0, 0};
            }
        }
        // Indices per draw restart at 0, as each draw has its own upload.
        const size_t quads = m_vertices.size() / 4;
        for (size_t q = 0; q < quads; ++q) {
            // With 500 sprites, quad 499 has base 1996 and quad 500 starts again at 0. Indices
            // have 16 bits, so one draw can hold at most 16384 quads (65536 vertices).
            const auto base =
                static_cast<uint16_t>((q < static_cast<size_t>(frame::kSprites) ? q : q - frame::kSprites) * 4);
            // Two triangles that share the diagonal between corners 1 and 2; the order fits the
            // corner order of both loops above.
            const uint16_t pattern[6] = {0, 1, 2, 2, 1, 3};
            for (size_t k = 0; k < 6; ++k) {
                m_indices[q * 6 + k] = static_cast<uint16_t>(base + pattern[k]);
            }
        }
    }

    // Both counts must be multiples of 4, because the index range is derived from them: vertex
    // 2000 belongs to index 2000 / 4 * 6 = 3000. The buffers must be bound and the attributes
    // enabled by draw() beforehand.
    void drawRange(GLuint program, GLint view, size_t firstVertex, size_t vertexCount) {
        glUseProgram(program);
        // World points are frame pixels here (750 x 1334 design on a 750 x 1334 frame).
        const float toClip[4] = {2.0f / frame::kWidth, 2.0f / frame::kHeight, -1.0f, -1.0f};
        // Scale in xy, shift in zw: x = 375 becomes 375 * 2 / 750 - 1 = 0, the middle, and y = 0
        // becomes -1, the bottom edge. Uniform values belong to a program, so each draw sets its
        // own.
        glUniform4fv(view, 1, toClip);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)),
                     m_vertices.data() + firstVertex, GL_STREAM_DRAW);
        const size_t indexCount = vertexCount / 4 * 6;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)),
                     m_indices.data() + firstVertex / 4 * 6, GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
        // GL_TRUE maps the bytes 0 to 255 onto 0 to 1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // With an index buffer bound, the null pointer means byte offset 0 in it.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_texturedProgram = 0;
    GLuint m_flatProgram = 0;
    GLint m_texturedView = -1;
    GLint m_flatView = -1;
    GLuint m_buffers[2] = {0, 0};
    GLuint m_texture = 0;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::string m_error;
};
