/*
 * Draws batches of triangles with OpenGL ES 2 and clips them through the stencil buffer. `init`
 * must succeed first, since it builds the programs, the two buffers and a white texture.
 * `onBeginFrame` then puts GL and the cached state in `State` into a known condition, which each
 * `submit` relies on to skip needless binds. `onClipChanged` switches between drawing a clip shape
 * and drawing content, and its mode decides which program `submit` picks. Textures are uploaded on
 * first use, and `captureFrame` reads the finished pixels back.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GpuRelease.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// Each `init` takes the next number. A texture handle that carries an older one belongs to an
// earlier set-up and is uploaded again; 0 is never handed out.
uint32_t g_generation = 0;

#ifndef NDEBUG
void checkGl(const char* what) {
    // GL can hold several error flags and returns one per call, so the loop drains them all.
    // Otherwise a leftover would be blamed on a later step.
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        logAt(LogLevel::Error, "GLRenderer: GL error 0x%04x after %s", err, what);
    }
}
#define ENGINE_GL_CHECK(what) checkGl(what)
#else
#define ENGINE_GL_CHECK(what) ((void)0)
#endif

// `u_view` holds the scale in xy and the offset in zw, which is all the world-to-clip map needs
// here.
const char* kVertexShader = R"(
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

const char* kTextureFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

const char* kColorFragment = R"(
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

// GL ES 2 has no fixed-function alpha test.
const char* kAlphaTestFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform lowp float u_alphaThreshold;
void main() {
    lowp vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

/// Move-only owner of one linked program.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // Needs the context current if a program was built; an id of 0 means there is nothing to
    // delete.
    ~Program() {
        if (m_id != 0) {
            glDeleteProgram(m_id);
        }
    }

    // Both shaders are compiled before either is checked, so one run logs the errors of both. Call
    // it once per object.
    bool build(const char* name, const char* vertex, const char* fragment) {
        GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
        GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment);
        if (vs == 0 || fs == 0) {
            // GL ignores a shader name of 0, so the one that failed needs no check.
            glDeleteShader(vs);
            glDeleteShader(fs);
            return false;
        }
        m_id = glCreateProgram();
        glAttachShader(m_id, vs);
        glAttachShader(m_id, fs);
        // Locations take effect at link time, so they are bound before it. All programs share the
        // same three, which lets `submit` describe the vertices the same way whichever program is
        // in use.
        glBindAttribLocation(m_id, 0, "a_position");
        glBindAttribLocation(m_id, 1, "a_color");
        glBindAttribLocation(m_id, 2, "a_texCoord");
        glLinkProgram(m_id);
        // An attached shader is only marked for deletion and goes away together with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            char log[1024] = {};
            glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
            logAt(LogLevel::Error, "GLRenderer: program %s does not link: %s", name, log);
            // `m_id` stays set, so the destructor still deletes the unlinked program.
            return false;
        }
        m_view = glGetUniformLocation(m_id, "u_view");
        m_threshold = glGetUniformLocation(m_id, "u_alphaThreshold");
        GLint sampler = glGetUniformLocation(m_id, "u_texture");
        // glUniform1i writes to the program in use, so this one must be made current first. The
        // flat colour program has no sampler; its location is -1 and the call is skipped.
        glUseProgram(m_id);
        if (sampler >= 0) {
            glUniform1i(sampler, 0);
        }
        return true;
    }

    GLuint id() const { return m_id; }
    GLint view() const { return m_view; }
    GLint threshold() const { return m_threshold; }

private:
    static GLuint compile(const char* name, GLenum type, const char* source) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            logAt(LogLevel::Error, "GLRenderer: shader %s does not compile: %s", name, log);
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    GLuint m_id = 0;
    GLint m_view = -1;
    GLint m_threshold = -1;
};

} // namespace

// GL objects plus a copy of the state last set in GL. The copy is right only while drawing goes
// through this class, which is why `onBeginFrame` resets it.
struct GLRenderer::State {
    uint32_t generation = 0;
    Program texture;
    Program color;
    Program alphaTest;
    GLuint buffers[2] = {0, 0};
    GLuint white = 0;
    float view[4] = {1, 1, 0, 0};
    Mode mode = Mode::Normal;
    // At 1 or above, the clip shape is drawn without an alpha test.
    float alphaThreshold = 1;
    GLuint program = 0;
    BlendFunc blend{0, 0};
    GLuint boundTexture = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

GLRenderer::GLRenderer() : m_state(std::make_unique<State>()) {}

// The names are 0 when `init` did not get that far. The programs are deleted afterwards, as
// `m_state` is destroyed, so the context must be current throughout.
GLRenderer::~GLRenderer() {
    if (m_state->buffers[0] != 0) {
        glDeleteBuffers(2, m_state->buffers);
    }
    if (m_state->white != 0) {
        glDeleteTextures(1, &m_state->white);
    }
}

bool GLRenderer::init() {
    State& s = *m_state;
    s.generation = ++g_generation;
    if (!s.texture.build("texture-colour", kVertexShader, kTextureFragment) ||
        !s.color.build("colour", kVertexShader, kColorFragment) ||
        !s.alphaTest.build("alpha-test", kVertexShader, kAlphaTestFragment)) {
        return false;
    }
    glGenBuffers(2, s.buffers);
    // Flat geometry under an alpha-tested stencil samples this instead of a texture.
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With one level only, the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ENGINE_GL_CHECK("init");
    return true;
}

void GLRenderer::onBeginFrame(const Size& frameSize, const AffineTransform& worldToFrame) {
    State& s = *m_state;
    // Deleting here means the context is current. GL may reuse a deleted name for a new texture,
    // so the cached binding is also reset below before anything is drawn.
    for (uint32_t id : detail::takeGpuTextureReleases(s.generation)) {
        auto name = static_cast<GLuint>(id);
        glDeleteTextures(1, &name);
    }
    // Rounds to the nearest pixel: 719.6 becomes 720.
    s.frameWidth = static_cast<int>(frameSize.width + 0.5f);
    s.frameHeight = static_cast<int>(frameSize.height + 0.5f);
    // The world-to-frame map is a scale and an offset; fold in pixels to clip space.
    s.view[0] = worldToFrame.a * 2.0f / frameSize.width;
    s.view[1] = worldToFrame.d * 2.0f / frameSize.height;
    s.view[2] = worldToFrame.tx * 2.0f / frameSize.width - 1.0f;
    s.view[3] = worldToFrame.ty * 2.0f / frameSize.height - 1.0f;
    glViewport(0, 0, s.frameWidth, s.frameHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the colour and stencil masks. A clip left open by the previous frame may have
    // shut them, so they are opened before the clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    const Color4F& c = getClearColor();
    glClearColor(c.r, c.g, c.b, c.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    s.mode = Mode::Normal;
    // No real program or texture has the name 0, so the first draw of the frame sets both again,
    // whatever was bound in between.
    s.program = 0;
    s.blend = {0, 0};
    s.boundTexture = 0;
    // Both buffers stay bound for the whole frame; `submit` fills and reads them without binding
    // them itself.
    glBindBuffer(GL_ARRAY_BUFFER, s.buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.buffers[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    ENGINE_GL_CHECK("beginFrame");
}

void GLRenderer::onEndFrame() { ENGINE_GL_CHECK("endFrame"); }

// Draws one batch: picks the program, makes sure the texture is uploaded and bound, sets blending,
// then uploads the vertices and indices and draws. A null `texture` means flat coloured geometry.
void GLRenderer::submit(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                        const uint16_t* indices, size_t indexCount) {
    State& s = *m_state;
    // Only the clip shape is alpha-tested; its content is drawn normally.
    bool alphaTest = s.mode == Mode::Stencil && s.alphaThreshold < 1.0f;
    const Program& program = alphaTest ? s.alphaTest : (texture != nullptr ? s.texture : s.color);
    if (s.program != program.id()) {
        s.program = program.id();
        glUseProgram(program.id());
    }
    // Uniform values are stored per program, so a value set while another program was in use would
    // not reach this one.
    glUniform4fv(program.view(), 1, s.view);
    if (alphaTest) {
        glUniform1f(program.threshold(), s.alphaThreshold);
    }
    GLuint name = s.white;
    if (texture != nullptr) {
        Texture::GpuHandle handle = texture->getGpuHandle();
        auto* mutableTexture = const_cast<Texture*>(texture);
        // Uploads on first use, and again when the handle comes from an earlier generation: a
        // handle of generation 1 is not used once `init` has moved on to 2.
        if (handle.id == 0 || handle.generation != s.generation) {
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->getRgba().data());
            // ES 2 samples a texture whose sides are not powers of two as black unless it clamps
            // to the edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            handle = {s.generation, id};
            mutableTexture->setGpuHandle(handle);
            (void)mutableTexture->takeParamsDirty();
            GLint filter = texture->isSmooth() ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            s.boundTexture = id;
            ENGINE_GL_CHECK("texture upload");
        }
        name = handle.id;
        // Catches a filter change on a texture that is already on the GPU; the pixels are not sent
        // again.
        if (mutableTexture->takeParamsDirty()) {
            glBindTexture(GL_TEXTURE_2D, name);
            GLint filter = texture->isSmooth() ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            s.boundTexture = name;
        }
    }
    // The flat colour program samples nothing, so it leaves the bound texture alone. The
    // alpha-test program always samples, with the white texel standing in when there is no
    // texture.
    if (alphaTest || texture != nullptr) {
        if (s.boundTexture != name) {
            glBindTexture(GL_TEXTURE_2D, name);
            s.boundTexture = name;
        }
    }
    if (!(s.blend == blend)) {
        s.blend = blend;
        // Colours are not premultiplied: a source factor of one means "source alpha" here.
        GLenum src = blend.src == GL_ONE ? GL_SRC_ALPHA : static_cast<GLenum>(blend.src);
        // With blending off, the factor must remain a true one, or colours would still be scaled
        // by their alpha.
        if (blend == BlendFunc::disable()) {
            src = GL_ONE;
        }
        // Alpha has its own factors so that the frame's coverage builds up properly: 0.5 drawn
        // over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
        glBlendFuncSeparate(src, static_cast<GLenum>(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Each draw replaces the whole store, so the driver can give it fresh memory instead of
    // waiting for earlier draws that still read the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices,
                 GL_STREAM_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    // The null pointer is an offset of zero into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    ENGINE_GL_CHECK("draw");
}

// Level i in `levels` owns stencil bit i. Stencil mode records the shape of the last level; the
// remaining mode draws content tested against all levels.
void GLRenderer::onClipChanged(Mode mode, const std::vector<ClipLevel>& levels) {
    State& s = *m_state;
    s.mode = mode;
    if (mode == Mode::Normal || levels.empty()) {
        // An empty list counts as no clipping whatever `mode` says, and the stored mode must
        // agree, or `submit` might still alpha-test.
        s.mode = Mode::Normal;
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    auto top = static_cast<GLuint>(levels.size() - 1);
    GLuint bit = 1u << top;
    if (mode == Mode::Stencil) {
        s.alphaThreshold = levels.back().alphaThreshold;
        // Each level owns one bit: clear it, then every fragment the stencil draws sets it.
        glStencilMask(bit);
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // Every fragment fails the test, and the failure action writes the reference value, so the
        // shape marks its bit without touching colour. With three levels, `top` is 2 and `bit` is
        // 4. A fragment discarded by the alpha test never gets this far and leaves the bit clear.
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    } else {
        // Content passes where every open level agrees: bit set, or clear for an inverted level.
        GLuint ref = 0;
        GLuint mask = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            GLuint b = 1u << i;
            mask |= b;
            if (!levels[i].inverted) {
                ref |= b;
            }
        }
        // Content must not change the bits it is tested against. With three levels and the middle
        // one inverted, mask is 7 and ref is 1 + 4 = 5: a pixel holding 5 is drawn, one holding 7
        // is not.
        glStencilMask(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    ENGINE_GL_CHECK("clip");
}

// Returns null before the first frame, when memory runs out or when the image rejects the data.
// glReadPixels waits for the drawing to finish, so this is slow.
Image* GLRenderer::captureFrame() {
    State& s = *m_state;
    if (s.frameWidth <= 0 || s.frameHeight <= 0) {
        return nullptr;
    }
    size_t stride = size_t(s.frameWidth) * 4;
    size_t size = stride * size_t(s.frameHeight);
    auto* pixels = static_cast<uint8_t*>(std::malloc(size));
    auto* flipped = static_cast<uint8_t*>(std::malloc(size));
    if (pixels == nullptr || flipped == nullptr) {
        std::free(pixels);
        std::free(flipped);
        return nullptr;
    }
    glReadPixels(0, 0, s.frameWidth, s.frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ENGINE_GL_CHECK("readPixels");
    // GL rows start at the bottom; images start at the top.
    for (int y = 0; y < s.frameHeight; ++y) {
        // In a frame three rows high, image row 0 comes from GL row 2, row 1 from 1 and row 2 from
        // 0.
        std::memcpy(flipped + stride * size_t(y), pixels + stride * size_t(s.frameHeight - 1 - y), stride);
    }
    std::free(pixels);
    auto* image = new Image();
    bool ok = image->initWithRawData(flipped, size, s.frameWidth, s.frameHeight, PixelFormat::RGBA8888);
    std::free(flipped);
    if (!ok) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

} // namespace engine
