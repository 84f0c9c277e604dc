#pragma once
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Image;
class World;
struct UiRect;

// Where the frame is seen from.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
};

// Draws a world with OpenGL 3.3: a sky gradient, every mesh renderer (one
// instanced draw per mesh and pass), blob shadows, particles, canvases that
// stand in the world, then the screen UI and text in one sprite batch.
// Needs a current GL context for init() and every frame.
class Renderer {
public:
    struct Options {
        std::string spritesFile; // content/sprites.json
        std::string fontFile;    // a TTF font; empty: the default
        bool instancing = true;  // false: one draw call per shape (for comparison)
    };
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int instances = 0;
        double buildMs = 0;  // CPU: collecting and filling the lists
        double submitMs = 0; // CPU: GL uploads and draw calls
    };

    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with `error` when the GL side cannot start (shaders, context).
    // A broken sprites file or a missing font is not fatal: they are
    // reported in `warnings` and drawn as plain shapes or box glyphs.
    bool init(const Options& options, std::string& error, std::vector<std::string>& warnings);

    void setInstancing(bool on) { m_options.instancing = on; }
    bool instancing() const { return m_options.instancing; }
    // Fixes the sky's colours; until then they follow the main camera's background colour.
    void setSky(const Vec4& top, const Vec4& bottom) { m_skyTop = top, m_skyBottom = bottom, m_skyFixed = true; }
    void setGroundHeight(float y) { m_batcher.groundHeight = y; }

    // One frame into the bound framebuffer of width x height pixels.
    void render(World& world, const RenderView& view, int width, int height);
    const Stats& stats() const { return m_stats; }

    TextureAtlas& atlas() { return *m_atlas; }
    GlyphCache& glyphs() { return *m_glyphs; }
    const AtlasRegion& sprite(std::string_view name);
    // The view of the world's main camera at this aspect ratio (a default
    // one looking down the track when there is none).
    static RenderView mainCameraView(World& world, int width, int height);

private:
    struct MeshGpu {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    const MeshGpu& mesh(const MeshKey& key);
    MeshGpu upload(const MeshData& data);
    void bindInstanceAttributes(GLuint vao, size_t offsetBytes);
    void streamTo(GLuint buffer, size_t& capacity, const void* data, size_t bytes);
    void drawSky();
    void drawMeshes(const RenderView& view);
    void drawShadows(const RenderView& view);
    void buildParticles(World& world);
    void drawParticles(const RenderView& view);
    void buildCanvases(World& world, const RenderView& view, int width, int height);
    void drawImage(SpriteBatch& batch, const Image& image, const UiRect& rect, const Vec4& color);

    Options m_options;
    std::unique_ptr<TextureAtlas> m_atlas;
    std::unique_ptr<GlyphCache> m_glyphs;
    ShaderProgram m_meshInstanced, m_meshSingle, m_sky, m_shadow, m_particle, m_sprite;
    std::array<MeshGpu, MeshFactory::kSlotCount> m_meshes{};
    MeshGpu m_disc, m_quad;
    GLuint m_emptyVao = 0;
    GLuint m_instanceVbo = 0, m_shadowVbo = 0, m_particleVbo = 0;
    size_t m_instanceCapacity = 0, m_shadowCapacity = 0, m_particleCapacity = 0;

    InstanceBatcher m_batcher;
    std::vector<MeshInstance> m_upload;         // every batch's instances, back to back
    std::vector<size_t> m_batchOffsets;
    struct ParticleInstance {
        Vec4 positionSize;
        Vec4 color;
    };
    std::vector<ParticleInstance> m_particles;
    SpriteBatch m_worldUi, m_screenUi;
    Vec4 m_skyTop{0.37f, 0.74f, 0.95f, 1.0f};
    Vec4 m_skyBottom{0.80f, 0.93f, 1.0f, 1.0f};
    bool m_skyFixed = false;
    Vec3 m_lightDir;
    Stats m_stats;
    Mat4 m_viewProj{1.0f};
    Mat4 m_itemTransform{1.0f};
    std::unordered_map<std::string, bool> m_missingSprites;
};

} // namespace engine
