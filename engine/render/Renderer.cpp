/*
 * Draws frames with OpenGL: meshes, sky, shadows, particles and the interface. init() compiles the
 * programs, packs sprites into one atlas shared with the glyphs and makes the streaming buffers;
 * it has to succeed, with a current context, before anything is drawn. render() has the builder
 * describe the world and hands the description to submit(), which makes the interface geometry,
 * uploads the data and then draws in a fixed order. Mesh instances travel as vertex attributes, as
 * uniform arrays indexed by a copy number, or one draw at a time, and the shader text has to match
 * the layout of each way.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRasterizer.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 2048;
// Rows of the atlas kept for glyphs: printable ASCII at both raster sizes takes
// about a third of them; the rest is for text met later.
constexpr int kGlyphRows = 640;

using SteadyClock = std::chrono::steady_clock;
// The copies' shadow and particle programs read the frame's lists as they are.
static_assert(sizeof(ShadowInstance) == sizeof(Vec4), "a shadow is one vector");
// The particle's place comes first and its colour 16 bytes later, which the attribute offsets in
// init() also rely on.
static_assert(sizeof(FrameParticle) == 2 * sizeof(Vec4), "a particle is two vectors");
double msSince(SteadyClock::time_point t) { return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count(); }

// One source serves the three ways of drawing, chosen by INSTANCED, COPIES or neither. Each row is
// a row of the model matrix, so a dot product with the position gives one world coordinate. s2
// holds the squared length of each matrix column: with a scale of 2 along x, the normal's x is
// divided by 4 and then multiplied by 2, giving the needed half. Its lower bound avoids dividing
// by zero for a flattened shape. unpack8 takes red from the lowest byte and alpha from the
// highest.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#if defined(INSTANCED)
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in uvec2 aLook;
#elif defined(COPIES)
// The mesh repeated COPIES times in one buffer, each copy numbered; its
// instance's rows (as bits) and look in four vectors each.
layout(location = 2) in float aCopy;
uniform uvec4 uInstances[COPIES * 4];
#else
uniform vec4 uRow0;
uniform vec4 uRow1;
uniform vec4 uRow2;
uniform uvec2 uLook;
#endif
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec2 vParams;
vec4 unpack8(uint v) {
    return vec4(float(v & 255u), float((v >> 8) & 255u), float((v >> 16) & 255u), float(v >> 24)) / 255.0;
}
void main() {
#if defined(INSTANCED)
    vec4 r0 = aRow0, r1 = aRow1, r2 = aRow2;
    uvec2 look = aLook;
#elif defined(COPIES)
    int i = int(aCopy) * 4;
    vec4 r0 = uintBitsToFloat(uInstances[i]), r1 = uintBitsToFloat(uInstances[i + 1]),
         r2 = uintBitsToFloat(uInstances[i + 2]);
    uvec2 look = uInstances[i + 3].xy;
#else
    vec4 r0 = uRow0, r1 = uRow1, r2 = uRow2;
    uvec2 look = uLook;
#endif
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    // Model matrices are rotation times scale: the normal matrix is then the
    // model matrix over the squared scale, no inverse needed.
    vec3 s2 = max(r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz, vec3(1e-12));
    vec3 n = aNormal / s2;
    vNormal = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
    vWorld = world;
    vColor = unpack8(look.x);
    vParams = unpack8(look.y).xy;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vParams.x is the strength of the rim, and vParams.y above 0.5 switches lighting off, leaving the
// plain colour. Both normals are turned toward the eye before use. A face with ndl of 0.2 falls in
// the middle band and gets 0.80 of its colour. Where the smooth normal points straight up, side is
// 0 and the rim vanishes. The output is premultiplied, matching the GL_ONE blend function of the
// transparent pass.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec2 vParams;
uniform vec3 uLightDir;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
    vec3 c;
    if (vParams.y > 0.5) {
        c = base;
    } else {
        // Flat shading: the face's own normal, from how the surface slopes
        // across the pixel; the vertices' smooth normal only shapes the rim.
        vec3 v = normalize(uEye - vWorld);
        vec3 f = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(f, v) < 0.0) f = -f;
        vec3 n = normalize(vNormal);
        if (dot(n, v) < 0.0) n = -n;
        float ndl = dot(f, uLightDir);
        // Three flat bands of light, then a thin bright rim toward the edges.
        float light = ndl > 0.45 ? 1.0 : (ndl > 0.0 ? 0.80 : 0.62);
        float edge = 1.0 - max(dot(n, v), 0.0);
        // Only on the sides of things: the ground seen at a grazing angle gets none.
        float side = 1.0 - max(n.y, 0.0);
        float rim = smoothstep(0.60, 0.70, edge) * vParams.x * (ndl > 0.0 ? 1.0 : 0.45) * side * side;
        c = base * light + vec3(0.03, 0.05, 0.08) + rim * vec3(1.0, 0.98, 0.92) * 0.55;
    }
    fragColor = vec4(c * vColor.a, vColor.a);
}
)";

// The vertex number alone makes one triangle, (-1,-1), (3,-1), (-1,3), which covers the whole
// screen without a buffer. Since z equals w, its depth is exactly 1, the value the depth buffer is
// cleared to. vHeight runs from 0 at the bottom edge of the screen to 1 at the top.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0)));
}
)";

// A vertex 0.5 from the mesh's centre gets vRadius 1 and lands aPlace.w away from the place, so w
// is the shadow's radius. The mesh's own height is ignored, which keeps the shadow level.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef COPIES
layout(location = 2) in float aCopy;
uniform vec4 uPlaces[COPIES];
#else
layout(location = 2) in vec4 aPlace;
#endif
uniform mat4 uViewProj;
out float vRadius;
void main() {
#ifdef COPIES
    vec4 aPlace = uPlaces[int(aCopy)];
#endif
    vRadius = length(aPosition.xz) * 2.0;
    vec3 world = aPlace.xyz + vec3(aPosition.x, 0.0, aPosition.z) * (2.0 * aPlace.w);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The shadow holds an opacity of 0.30 out to 0.45 of its radius and fades to nothing at the edge.
const char* kShadowFragment = R"(
in float vRadius;
out vec4 fragColor;
void main() {
    float a = 0.30 * (1.0 - smoothstep(0.45, 1.0, vRadius));
    fragColor = vec4(vec3(0.04, 0.06, 0.12) * a, a);
}
)";

// The quad is spread along the camera's right and up vectors, so it faces the viewer. A corner at
// 0.5 moves half of aPlace.w to the side, which makes w the particle's full width.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
#ifdef COPIES
layout(location = 2) in float aCopy;
uniform vec4 uParticles[COPIES * 2];
#else
layout(location = 2) in vec4 aPlace;
layout(location = 3) in vec4 aColor;
#endif
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
#ifdef COPIES
    vec4 aPlace = uParticles[int(aCopy) * 2], aColor = uParticles[int(aCopy) * 2 + 1];
#endif
    vLocal = aPosition.xy * 2.0;
    vColor = aColor;
    vec3 world = aPlace.xyz + (uRight * aPosition.x + uUp * aPosition.y) * aPlace.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vLocal has length 1 at the middle of each side of a unit quad, so the fade rounds the particle
// off and the corners are discarded.
const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.65, 1.0, length(vLocal)));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// World and screen sprites share this program; only uMatrix differs between the two passes.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Glyph texels hold coverage in all four channels, so multiplying by the vertex colour tints the
// text and fades its edges together.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
}
)";

} // namespace

// The vector points from a surface toward the light. It has unit length because the fragment
// shader compares its dot product with fixed band limits.
Renderer::Renderer() : m_lightDir(glm::normalize(Vec3(-0.45f, 0.85f, -0.35f))) {}

Renderer::~Renderer() {
    // A zero name means the object was never made, as with mesh slots that were not drawn. The GL
    // context must still be current when this runs.
    auto release = [](MeshGpu& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    };
    for (auto& m : m_meshes) release(m);
    for (auto& m : m_meshesCopied) release(m);
    for (MeshGpu* m : {&m_disc, &m_quad, &m_discCopied, &m_quadCopied}) release(*m);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    for (GLuint b : {m_instanceVbo, m_shadowVbo, m_particleVbo})
        if (b) glDeleteBuffers(1, &b);
}

// Only a shader that does not build or a GL error makes this fail. Trouble with sprites or fonts
// becomes a warning, and drawing goes on with plain rectangles or box glyphs.
bool Renderer::init(const Options& options, std::string& error, std::vector<std::string>& warnings) {
    m_options = options;
    // How instances are drawn, chosen from outside to compare the paths'
    // pictures and speed on one machine.
    if (const char* way = std::getenv("BANNERROAD_DRAW"); way && *way) {
        // An empty variable counts as unset. Choosing "copies" leaves instancing on too, since
        // that is the way used when the copies' programs cannot be built.
        const std::string w = way;
        if (w == "instanced" || w == "copies" || w == "single") {
            m_options.copies = w == "copies";
            m_options.instancing = w != "single";
        } else {
            warnings.push_back("BANNERROAD_DRAW: unknown way '" + w + "' (instanced, copies or single); the default is used");
        }
    }
    auto step = [&](const char* what) {
        if (options.onStep) options.onStep(what);
    };
    // The copies' programs are not built here; prepareCopies() makes them when a frame first asks
    // for them.
    if (!m_meshInstanced.build("mesh", kMeshVertex, kMeshFragment, error, "#define INSTANCED\n") ||
        !m_meshSingle.build("mesh (single)", kMeshVertex, kMeshFragment, error) ||
        !m_sky.build("sky", kSkyVertex, kSkyFragment, error) ||
        !m_shadow.build("shadow", kShadowVertex, kShadowFragment, error) ||
        !m_particle.build("particle", kParticleVertex, kParticleFragment, error) ||
        !m_sprite.build("sprite", kSpriteVertex, kSpriteFragment, error))
        return false;
    step("shaders");

    std::vector<SpriteImage> sprites;
    // These are pointers into `sprites`, so they are taken only once that vector is filled, and it
    // must not grow afterwards.
    std::vector<const SpriteImage*> order; // what goes into the atlas, in order
    bool spritesLoaded = false;
    if (options.takeSprites || !options.spritesFile.empty()) {
        std::string problem;
        // A takeSprites callback wins over the file when both are given.
        if (options.takeSprites ? !options.takeSprites(sprites, problem)
                                : !SpriteRasterizer::load(options.spritesFile, sprites, problem)) {
            warnings.push_back("sprites: " + problem + "; images are drawn as plain rectangles");
        } else {
            spritesLoaded = true;
            // Tallest first: the skyline stays flat and wastes little of the atlas.
            order.reserve(sprites.size());
            for (const auto& s : sprites) order.push_back(&s);
            // The stable sort keeps sprites of equal height in their loaded order, so the same
            // input is packed in the same order.
            std::stable_sort(order.begin(), order.end(),
                             [](const SpriteImage* a, const SpriteImage* b) { return a->height > b->height; });
        }
    }
    // One texture for the whole interface: as tall as the sprites need, with
    // room left for the glyphs (printable ASCII at both sizes and more).
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The lower bound keeps the atlas size usable even if the query leaves maxSize at 0.
    const int largest = std::max<int>(1024, maxSize);
    const int width = std::min(kAtlasWidth, largest);
    const int height = TextureAtlas::heightFor(order, width, kGlyphRows, std::min(8192, largest));
    m_atlas = std::make_unique<TextureAtlas>(width, height);
    // The cache holds a reference to the atlas, so the atlas is made first and has to outlive it.
    m_glyphs = std::make_unique<GlyphCache>(*m_atlas);

    if (spritesLoaded)
        for (const SpriteImage* sp : order)
            if (const SpriteImage& s = *sp; !m_atlas->addSprite(s)) {
                warnings.push_back("sprites: the texture atlas is full; sprite \"" + s.name + "\" is drawn plain");
                break;
            }
    step("sprites");
    const std::string font = options.fontFile.empty() ? kDefaultFont : options.fontFile;
    // A list of fonts takes precedence over the single font file, which itself falls back to the
    // default font.
    if (!options.fonts.empty()) {
        if (std::string problem; !m_glyphs->open(options.fonts, problem)) warnings.push_back(problem);
    } else if (std::string problem; !m_glyphs->open(font, problem)) {
        warnings.push_back(problem);
    }
    step("font");
    m_atlas->upload();
    step("upload");

    MeshData disc = MeshFactory::disc(), quad = MeshFactory::quad();
    disc.weld();
    quad.weld();
    m_disc = upload(disc);
    m_quad = upload(quad);
    // The sky reads no attributes, but the core profile still needs a vertex array bound to draw.
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceVbo);
    glGenBuffers(1, &m_shadowVbo);
    glGenBuffers(1, &m_particleVbo);

    // Instance layout of the shadow and particle quads never changes.
    glBindVertexArray(m_disc.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glEnableVertexAttribArray(2);
    // The vertex array remembers the buffer's name together with this layout. streamTo() replaces
    // the storage under the same name, so the layout needs no repeating per frame.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(m_quad.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FrameParticle), nullptr);
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(FrameParticle), reinterpret_cast<void*>(16));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);

    m_sprite.use();
    // A sampler uniform stays with its program, so unit 0 is set once; submit() binds the atlas to
    // that unit.
    glUniform1i(m_sprite.uniform("uAtlas"), 0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// Puts a mesh into static buffers under its own vertex array. With more than one copy, the
// vertices are repeated with a copy number each and the indices are shifted to match. No vertex
// array is bound on return, so callers bind the one they draw.
Renderer::MeshGpu Renderer::upload(const MeshData& data, int copies) {
    MeshGpu m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    // The element buffer binding belongs to the vertex array, so the array has to be bound before
    // the index buffer.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    if (copies <= 1) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    } else {
        // As many copies as 16-bit indices reach.
        const size_t n = data.vertices.size();
        // A mesh of 3000 vertices gets at most 21 copies, whose highest index is 62999; one of 24
        // vertices could have 2730 and is held to the number asked for. An empty mesh gets one.
        copies = static_cast<int>(std::clamp<size_t>(n ? 65536 / n : 1, 1, static_cast<size_t>(copies)));
        struct CopiedVertex {
            MeshVertex v;
            float copy;
        };
        std::vector<CopiedVertex> vertices;
        std::vector<uint16_t> indices;
        vertices.reserve(n * static_cast<size_t>(copies));
        indices.reserve(data.indices.size() * static_cast<size_t>(copies));
        for (int c = 0; c < copies; ++c) {
            for (const MeshVertex& v : data.vertices) vertices.push_back({v, static_cast<float>(c)});
            // Each copy's indices are moved past the vertices of the copies before it: with 24
            // vertices, index 5 of copy 2 becomes 53.
            for (uint16_t i : data.indices) indices.push_back(static_cast<uint16_t>(i + static_cast<size_t>(c) * n));
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopiedVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CopiedVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CopiedVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        // The copy number follows the position and normal, six floats or 24 bytes. It uses
        // location 2, where the copies' shaders declare aCopy.
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(CopiedVertex), reinterpret_cast<void*>(24));
    }
    glBindVertexArray(0);
    // This counts a single copy's indices; drawCopies() multiplies it by the copies it needs, and
    // the triangle statistics rely on it as well.
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.copies = std::max(copies, 1);
    return m;
}

const Renderer::MeshGpu& Renderer::mesh(const MeshKey& key) {
    MeshGpu& m = m_meshes[MeshFactory::slotOf(key)];
    // Meshes are built and uploaded when a batch first uses them; a zero vertex array marks a slot
    // still to be filled.
    if (!m.vao) m = upload(MeshFactory::build(key));
    return m;
}

const Renderer::MeshGpu& Renderer::meshCopies(const MeshKey& key) {
    MeshGpu& m = m_meshesCopied[MeshFactory::slotOf(key)];
    // m_copyLimit is set by prepareCopies(), so this must not run before that has succeeded.
    if (!m.vao) m = upload(MeshFactory::build(key), m_copyLimit);
    return m;
}

bool Renderer::prepareCopies() {
    if (m_copiesState != CopiesState::Unmade) return m_copiesState == CopiesState::Ready;
    // Marked as failed before any work, so the early return below leaves it that way and later
    // frames do not compile again.
    m_copiesState = CopiesState::Failed;
    // Four vectors an instance, within what a vertex shader may hold (at
    // least 256 vectors), with room for the view and the rest.
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // With 1024 components there are 256 vectors; taking 16 off and dividing by 4 leaves 60
    // instances a draw. With 4096 the result would be 252 and is capped at 64.
    m_copyLimit = std::clamp((components / 4 - 16) / 4, 1, 64);
    const std::string defines = "#define COPIES " + std::to_string(m_copyLimit) + "\n";
    // A shadow takes one vector and a particle two, so the room of 60 mesh instances holds 240
    // shadows or 120 particles.
    const std::string wide = "#define COPIES " + std::to_string(m_copyLimit * 4) + "\n";
    const std::string pairs = "#define COPIES " + std::to_string(m_copyLimit * 2) + "\n";
    std::string error;
    if (!m_meshCopies.build("mesh (copies)", kMeshVertex, kMeshFragment, error, defines) ||
        !m_shadowCopies.build("shadow (copies)", kShadowVertex, kShadowFragment, error, wide) ||
        !m_particleCopies.build("particle (copies)", kParticleVertex, kParticleFragment, error, pairs)) {
        Log::warning("renderer: " + error + "; instances are drawn instanced");
        return false;
    }
    MeshData disc = MeshFactory::disc(), quad = MeshFactory::quad();
    disc.weld();
    quad.weld();
    // The repeat counts have to match the COPIES of the programs built above, or a copy number
    // could index past the uniform array.
    m_discCopied = upload(disc, m_copyLimit * 4);
    m_quadCopied = upload(quad, m_copyLimit * 2);
    m_copiesState = CopiesState::Ready;
    return true;
}

// `count` instances of `vectorsEach` vectors each from `data`, as many a draw
// call as the mesh holds copies.
void Renderer::drawCopies(const MeshGpu& m, GLint location, const void* data, size_t count, int vectorsEach,
                          bool unsignedData) {
    // The program that owns `location` must already be in use, because uniforms go to the current
    // program.
    glBindVertexArray(m.vao);
    const size_t each = static_cast<size_t>(m.copies);
    for (size_t k = 0; k < count; k += each) {
        // The last draw takes what is left and uses only the first copies in the buffer: 150
        // instances with 60 copies go out as 60, 60 and 30.
        const size_t n = std::min(each, count - k);
        const GLsizei vectors = static_cast<GLsizei>(n) * vectorsEach;
        if (unsignedData)
            glUniform4uiv(location, vectors, static_cast<const GLuint*>(data) + k * 4 * static_cast<size_t>(vectorsEach));
        else
            glUniform4fv(location, vectors, static_cast<const GLfloat*>(data) + k * 4 * static_cast<size_t>(vectorsEach));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n) * m.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++m_stats.drawCalls;
    }
}

const AtlasRegion& Renderer::sprite(std::string_view name) {
    // An empty name asks for a plain rectangle, so it gives the white region without a warning.
    if (name.empty()) return m_atlas->white();
    if (const AtlasRegion* r = m_atlas->find(name)) return *r;
    // emplace reports a fresh entry only the first time, so a missing sprite is logged once and
    // not on each frame.
    auto [it, fresh] = m_missingSprites.emplace(std::string(name), true);
    if (fresh) Log::warning("sprite \"" + std::string(name) + "\" is not in sprites.json; drawing a plain rectangle");
    return m_atlas->white();
}

// Points the instance attributes at a batch's first instance, `offset` bytes into the shared
// buffer. Neither OpenGL 3.3 nor ES 3.0 can start an instanced draw at a later instance, so this
// is repeated for each batch.
void Renderer::bindInstanceAttributes(GLuint vao, size_t offset) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(2 + k);
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offset + 16 * k));
        glVertexAttribDivisor(2 + k, 1);
    }
    glEnableVertexAttribArray(5);
    // The integer form keeps the packed bytes as they are for the shader's uvec2; the plain call
    // would convert them to floats.
    glVertexAttribIPointer(5, 2, GL_UNSIGNED_INT, sizeof(MeshInstance), reinterpret_cast<void*>(offset + 48));
    glVertexAttribDivisor(5, 1);
}

void Renderer::render(World& world, const RenderView& view, int width, int height) {
    const auto buildStart = SteadyClock::now();
    m_builder.setTextsHidden(m_options.hideTexts);
    m_builder.build(world, view, width, height, m_frame);
    const double buildMs = msSince(buildStart);
    submit(m_frame);
    // submit() resets the statistics, so the time spent building the description is added after it
    // returns.
    m_stats.buildMs += buildMs;
}

void Renderer::submit(const FrameDescription& frame) {
    m_stats = Stats{};
    const auto buildStart = SteadyClock::now();
    m_viewProj = frame.view.projection * frame.view.view;
    // Laying out text can add new glyphs to the atlas, so this has to come before the atlas upload
    // below.
    buildInterface(frame);
    m_stats.buildMs = msSince(buildStart);
    m_stats.instances = static_cast<int>(frame.instances.size());

    const auto submitStart = SteadyClock::now();
    glViewport(0, 0, frame.width, frame.height);
    // Clearing depth obeys the depth mask, so writing is switched on first. Colour is not cleared,
    // as the sky fills what the opaque shapes leave.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Every upload before the first draw: drivers that run GL on their own
    // thread then never wait in the middle of the frame.
    m_atlas->upload();
    m_copying = m_options.copies && prepareCopies();
    if (m_copying) {
        // Each instance as the copies' mesh program reads it: three rows, then the look.
        m_copyData.resize(frame.instances.size() * 16);
        uint32_t* out = m_copyData.data();
        for (const MeshInstance& inst : frame.instances) {
            // One copy takes all three rows, which works only while they lie next to each other in
            // MeshInstance; the attribute offsets need the same.
            std::memcpy(out, &inst.row0, 3 * sizeof(Vec4));
            out[12] = inst.color;
            out[13] = inst.params;
            out[14] = out[15] = 0;
            out += 16;
        }
    } else {
        // Drawing one at a time reads the instances straight from the frame, so only the instanced
        // way needs this buffer. Shadows and particles are instanced in both.
        if (m_options.instancing)
            streamTo(m_instanceVbo, m_instanceCapacity, frame.instances.data(),
                     frame.instances.size() * sizeof(MeshInstance));
        streamTo(m_shadowVbo, m_shadowCapacity, frame.shadows.data(), frame.shadows.size() * sizeof(ShadowInstance));
        streamTo(m_particleVbo, m_particleCapacity, frame.particles.data(),
                 frame.particles.size() * sizeof(FrameParticle));
    }
    m_worldUi.upload();
    m_screenUi.upload();
    // The opaque shapes, then the sky where none of them drew (it lies on
    // the far plane): a software rasteriser shades its gradient only there.
    // Then what blends over both.
    drawMeshes(frame, false);
    drawSky(frame);
    drawMeshes(frame, true);
    drawShadows(frame);

    // World-space images (a flat map, signs) before the particles, so smoke
    // and sparks show in front of the pictures they play over.
    auto spriteState = [this] {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_atlas->texture());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Flat images may be seen from either side, and the screen's flipped y axis reverses their
        // winding, so culling would drop some.
        glDisable(GL_CULL_FACE);
        m_sprite.use();
    };
    if (m_worldUi.vertexCount()) {
        spriteState();
        glEnable(GL_DEPTH_TEST);
        // Images are hidden by shapes in front of them but write no depth, so they do not cut
        // holes in each other or in the particles that follow.
        glDepthMask(GL_FALSE);
        glUniformMatrix4fv(m_sprite.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
        m_stats.drawCalls += m_worldUi.draw();
        m_stats.triangles += static_cast<int>(m_worldUi.triangleCount());
    }
    drawParticles(frame);
    if (m_screenUi.vertexCount()) {
        spriteState();
        glDisable(GL_DEPTH_TEST);
        // Bottom and top are swapped so that pixel (0, 0) is the top-left corner and y grows
        // downward.
        const Mat4 ortho =
            glm::ortho(0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height), 0.0f, -1.0f, 1.0f);
        glUniformMatrix4fv(m_sprite.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
        m_stats.drawCalls += m_screenUi.draw();
        m_stats.triangles += static_cast<int>(m_screenUi.triangleCount());
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    m_stats.submitMs = msSince(submitStart);
}

void Renderer::streamTo(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // Nothing is uploaded for an empty list; the matching draw function returns early too.
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphan and refill, so the driver need not wait for last frame's draws.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The whole capacity is allocated anew, not just the bytes in use. Growth at least doubles it:
    // from 1000 bytes, a need for 1200 gives 2000.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void Renderer::drawSky(const FrameDescription& frame) {
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value, so a strict "less" test would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sky.use();
    glUniform4fv(m_sky.uniform("uTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform4fv(m_sky.uniform("uBottom"), 1, glm::value_ptr(frame.skyBottom));
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++m_stats.drawCalls;
    ++m_stats.triangles;
}

void Renderer::drawMeshes(const FrameDescription& frame, bool transparent) {
    const auto& batches = frame.batches;
    // Without a batch of this kind no state is touched and no program is bound.
    if (std::none_of(batches.begin(), batches.end(), [&](const FrameMeshBatch& b) { return b.transparent == transparent; }))
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise seen from outside in world space; a
    // left-handed view (x to the right while looking down +z) shows them
    // clockwise, which the sign of the view-projection tells.
    glFrontFace(glm::determinant(m_viewProj) < 0.0f ? GL_CCW : GL_CW);

    // m_copying comes first because instancing may be on at the same time. It is false when the
    // copies could not be prepared, and the choice then falls to the instancing option.
    const ShaderProgram& prog = m_copying ? m_meshCopies : m_options.instancing ? m_meshInstanced : m_meshSingle;
    prog.use();
    glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    glUniform3fv(prog.uniform("uLightDir"), 1, glm::value_ptr(m_lightDir));
    glUniform3fv(prog.uniform("uEye"), 1, glm::value_ptr(frame.view.eye));

    // Each program declares only the uniforms of its own way, so just the locations that belong to
    // the chosen branch are used below.
    const GLint uRow0 = prog.uniform("uRow0"), uRow1 = prog.uniform("uRow1"), uRow2 = prog.uniform("uRow2"),
                uLook = prog.uniform("uLook"), uInstances = prog.uniform("uInstances");
    if (transparent) {
        // See-through shapes after the opaque ones and the sky.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent shapes are tested against depth but do not write it, so shadows and
        // particles drawn later still show behind them.
        glDepthMask(GL_FALSE);
    }
    for (size_t i = 0; i < batches.size(); ++i) {
        const FrameMeshBatch& b = batches[i];
        if (b.transparent != transparent) continue;
        const MeshGpu& m = m_copying ? meshCopies(b.key) : mesh(b.key);
        const GLsizei n = static_cast<GLsizei>(b.count);
        if (m_copying) {
            // The batch's first instance is counted in instances and the data in words: instance 3
            // starts at word 48. Four vectors each match the layout of uInstances.
            drawCopies(m, uInstances, m_copyData.data() + static_cast<size_t>(b.first) * 16, b.count, 4, true);
        } else if (m_options.instancing) {
            bindInstanceAttributes(m.vao, b.first * sizeof(MeshInstance));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, n);
            ++m_stats.drawCalls;
        } else {
            glBindVertexArray(m.vao);
            for (uint32_t k = b.first; k < b.first + b.count; ++k) {
                const MeshInstance& inst = frame.instances[k];
                glUniform4fv(uRow0, 1, glm::value_ptr(inst.row0));
                glUniform4fv(uRow1, 1, glm::value_ptr(inst.row1));
                glUniform4fv(uRow2, 1, glm::value_ptr(inst.row2));
                glUniform2ui(uLook, inst.color, inst.params);
                glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
                ++m_stats.drawCalls;
            }
        }
        m_stats.triangles += n * (m.indexCount / 3);
    }
    // Depth writing is restored for the passes that follow, whichever kind was drawn.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::drawShadows(const FrameDescription& frame) {
    const auto& shadows = frame.shadows;
    if (shadows.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Shadows write no depth, so overlapping ones blend instead of rejecting each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the shadow slightly toward the viewer, which stops it flickering
    // against ground at the same depth.
    glPolygonOffset(-2.0f, -2.0f);
    const ShaderProgram& prog = m_copying ? m_shadowCopies : m_shadow;
    prog.use();
    glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    if (m_copying) {
        drawCopies(m_discCopied, prog.uniform("uPlaces"), shadows.data(), shadows.size(), 1, false);
    } else {
        glBindVertexArray(m_disc.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m_disc.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(shadows.size()));
        ++m_stats.drawCalls;
    }
    // Both ways draw the same disc, so its single-copy index count serves for either.
    m_stats.triangles += static_cast<int>(shadows.size()) * (m_disc.indexCount / 3);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::drawParticles(const FrameDescription& frame) {
    const auto& particles = frame.particles;
    if (particles.empty()) return;
    const RenderView& view = frame.view;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram& prog = m_copying ? m_particleCopies : m_particle;
    prog.use();
    glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    // glm indexes by column first, so taking one element from each column reads a row of the view
    // matrix. For a view that only rotates and moves, the first row is the camera's right in world
    // space and the second its up.
    const Vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const Vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    glUniform3fv(prog.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(prog.uniform("uUp"), 1, glm::value_ptr(up));
    if (m_copying) {
        // Two vectors each, place then colour, as uParticles is indexed in the shader.
        drawCopies(m_quadCopied, prog.uniform("uParticles"), particles.data(), particles.size(), 2, false);
    } else {
        glBindVertexArray(m_quad.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m_quad.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(particles.size()));
        ++m_stats.drawCalls;
    }
    m_stats.triangles += static_cast<int>(particles.size()) * 2;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The interface's images and texts as sprite geometry, in the frame's order:
// world-space canvases into one batch, the screen's into the other.
void Renderer::buildInterface(const FrameDescription& frame) {
    // The language is set before any text is laid out, since it decides the fonts and the line
    // heights. Repeating the same language costs only a comparison.
    m_glyphs->prefer(frame.language);
    m_worldUi.clear();
    m_screenUi.clear();
    for (const FrameUiItem& item : frame.items) {
        SpriteBatch& batch = item.layer == FrameLayer::World ? m_worldUi : m_screenUi;
        // Set for each item, because neighbours in the list can have different transforms even
        // when they share a batch.
        batch.setTransform(&item.transform);
        if (item.kind == FrameUiItem::Kind::Image)
            drawImage(batch, frame, item);
        else
            batch.text(*m_glyphs, frame.text(item), Vec2(0), item.size, item.fontSize, item.color, item.hAlign,
                       item.vAlign, item.wrap, item.rasterPixels);
    }
    // The transforms belong to the frame's items, so both batches are reset once the last item is
    // in.
    m_worldUi.setTransform(nullptr);
    m_screenUi.setTransform(nullptr);
}

void Renderer::drawImage(SpriteBatch& batch, const FrameDescription& frame, const FrameUiItem& item) {
    const AtlasRegion& region = sprite(frame.spriteName(item));
    const Vec2 size = item.size;
    // A filled image covers its whole rect, and this branch returns before the aspect ratio is
    // considered.
    if (item.filled) {
        if (item.clipped && region.nineSliced()) {
            // A straight fill of a sliced bar keeps its rounded ends: slice, then cut.
            batch.image(region, Vec2(0), size, item.color, 1.0f, &item.clipMin, &item.clipMax);
        } else {
            // Other fills are drawn as a polygon from the points the frame already worked out, so
            // their shape is not limited to a straight cut.
            batch.fan(region, size, item.fillPoints, item.fillCount, item.color);
        }
        return;
    }
    Vec2 min(0), max = size;
    // The size check avoids dividing by a zero height; such a region is stretched over the rect
    // instead.
    if (item.preserveAspect && region.width > 0 && region.height > 0) {
        // Letterbox: the sprite's own proportions, centred in the rect.
        const float aspect = static_cast<float>(region.width) / static_cast<float>(region.height);
        Vec2 fit = size;
        // A square sprite in a 200 by 100 rect has aspect 1, below the rect's 2, so its width
        // becomes 100 and it spans x from 50 to 150. In a narrower rect the height shrinks
        // instead.
        if (size.x / size.y > aspect) fit.x = size.y * aspect;
        else fit.y = size.x / aspect;
        min = (size - fit) * 0.5f;
        max = min + fit;
    }
    batch.image(region, min, max, item.color, 1.0f);
}

} // namespace engine
