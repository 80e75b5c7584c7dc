// Vertices go up exactly as the render list holds them; the shader maps design units to pixels and
// pixels to clip space. Design y points up like GL's, so neither the vertices nor the scissor flip.
#include "engine/backend/web/WebGlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/web/WebTextureStore.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Clip space runs from -1 to 1. In a viewport 800 wide, pixel 0 becomes -1, pixel 400 becomes 0
// and pixel 800 becomes 1.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform mat3 u_designToPixels;
uniform vec2 u_viewport;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    vec2 pixels = (u_designToPixels * vec3(a_position, 1.0)).xy;
    gl_Position = vec4(pixels / u_viewport * 2.0 - 1.0, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

// The texel is tinted by the vertex colour, so a white texel leaves that colour as it is. The
// precision line is required: GLSL ES gives fragment shaders no default for floats.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_uv);
}
)";

// The slots createResources() ties to the shader's names and draw() feeds; both must use the same
// numbers.
enum Attribute : unsigned { kPosition = 0, kColor = 1, kUv = 2 };

// Returns the shader, or 0 after logging the reason, which is cut to fit the 512 bytes with its
// terminator.
unsigned compile(unsigned type, const char* source) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logError("WebGL shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both modes expect colours not premultiplied by alpha. A source of 200 at alpha 0.5 over 100
// gives 100 + 100 = 200 when additive and 100 + 50 = 150 otherwise. The frame is cleared to alpha
// 1, and both alpha formulas keep it at 1.
void applyBlend(BlendMode blend) {
    // The SDL backend's blend modes, so both draw the same picture.
    if (blend == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

WebGlRenderer::~WebGlRenderer() {
    if (!_ready) return;
    glDeleteProgram(_program);
    glDeleteBuffers(1, &_buffer);
    glDeleteTextures(1, &_white);
}

// _ready goes false first and true only at the end, so after a failed build draw() clears the
// frame and stops there.
bool WebGlRenderer::createResources() {
    _ready = false;
    const unsigned vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Slots given by name take effect at the next link, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(_program, kPosition, "a_position");
    glBindAttribLocation(_program, kColor, "a_color");
    glBindAttribLocation(_program, kUv, "a_uv");
    glLinkProgram(_program);
    // The shaders are attached, so GL only marks them here and frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logError("WebGL shader program does not link");
        return false;
    }
    _transformLocation = glGetUniformLocation(_program, "u_designToPixels");
    _viewportLocation = glGetUniformLocation(_program, "u_viewport");
    glGenBuffers(1, &_buffer);

    // Untextured batches sample one white texel, so one shader draws both kinds.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    // GL's default minifying filter wants mipmaps; with it this single-level texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    _ready = true;
    return true;
}

// No glDelete calls: these names belonged to the lost context, and in a new one the same numbers
// may stand for other objects.
void WebGlRenderer::forgetResources() {
    _ready = false;
    _program = _buffer = _white = 0;
}

void WebGlRenderer::draw(const RenderList& list, const AffineTransform& t, int width, int height) {
    glViewport(0, 0, width, height);
    // The scissor set by the previous frame is still on, and glClear obeys it; the area outside
    // the old clip would not be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!_ready || list.getVertices().empty()) return;

    const Rect& clip = list.getClipRect();
    // A clip rect without area means no clipping, not that everything is hidden.
    if (clip.size.width > 0.0f && clip.size.height > 0.0f) {
        // Maps two opposite corners of the clip, and the min and max below sort them if the
        // transform mirrors an axis. Two corners are enough only while the transform keeps the
        // rect's sides parallel to the axes.
        const float x0 = t.a * clip.getMinX() + t.c * clip.getMinY() + t.tx;
        const float y0 = t.b * clip.getMinX() + t.d * clip.getMinY() + t.ty;
        const float x1 = t.a * clip.getMaxX() + t.c * clip.getMaxY() + t.tx;
        const float y1 = t.b * clip.getMaxX() + t.d * clip.getMaxY() + t.ty;
        // Rounds outwards, so pixels partly covered at the edge are kept. At scale 1.5, a clip
        // from x 1 to 4 maps to 1.5 and 6: left is 1 and the width 6 - 1 = 5.
        const int left = static_cast<int>(std::floor(std::min(x0, x1)));
        const int bottom = static_cast<int>(std::floor(std::min(y0, y1)));
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, static_cast<int>(std::ceil(std::max(x0, x1))) - left,
                  static_cast<int>(std::ceil(std::max(y0, y1))) - bottom);
    }

    glUseProgram(_program);
    // GL reads the matrix column by column: (a, b), (c, d), then the offset, so x becomes a * x +
    // c * y + tx. WebGL 1 cannot transpose on upload, so the array must be in this order.
    const float matrix[9] = {t.a, t.b, 0.0f, t.c, t.d, 0.0f, t.tx, t.ty, 1.0f};
    glUniformMatrix3fv(_transformLocation, 1, GL_FALSE, matrix);
    glUniform2f(_viewportLocation, static_cast<float>(width), static_cast<float>(height));

    const std::vector<Vertex>& vertices = list.getVertices();
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // The whole list goes up in one call; each batch below then draws its own range of it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kColor);
    // Four bytes, normalized: the shader sees 0 to 255 as 0.0 to 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));

    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // Batches are drawn in list order, so later ones lie on top; sorting them by texture would
    // change the picture.
    for (const Batch& batch : list.getBatches()) {
        const unsigned texture = batch.texture ? _textures.getGlTexture(batch.texture) : _white;
        // A handle the store no longer knows gives 0, and the batch is then drawn in its plain
        // vertex colours.
        glBindTexture(GL_TEXTURE_2D, texture ? texture : _white);
        applyBlend(batch.blend);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                     static_cast<GLsizei>(batch.vertexCount));
    }
}

bool WebGlRenderer::readPixels(std::vector<std::uint8_t>& rgb, int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    // The cast comes first, so the product is worked out in size_t and not in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    // GL's rows go bottom up; a PNG's top down.
    for (int y = 0; y < height; ++y) {
        // In a frame 3 rows high, output row 0 is read from GL's row 2 and row 2 from row 0. The
        // inner loop drops the alpha byte.
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(height - 1 - y) * width * 4];
        std::uint8_t* to = &rgb[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace engine
