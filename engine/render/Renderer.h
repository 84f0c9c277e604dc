#pragma once
#include "engine/render/Gl.h"

#include <array>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlyphCache.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameSubmitter.h"
#include "engine/frame/InstanceBatcher.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class World;

// Draws frame descriptions with OpenGL 3.3: a sky gradient, every mesh batch
// (one instanced draw per mesh and pass), blob shadows, canvases that stand
// in the world, particles, then the screen UI and text in one sprite batch.
// render() builds the world's frame with its FrameBuilder and submits it.
// Needs a current GL context for init() and every frame.
class Renderer : public FrameSubmitter {
public:
    struct Options {
        std::string spritesFile; // content/sprites.json
        std::string fontFile;    // a TTF font; empty: the default
        std::vector<GlyphCache::FontFile> fonts; // the interface fonts, one per script; used when given
        bool instancing = true;  // false: one draw call per shape (for comparison)
        // Instances drawn as numbered copies of their mesh in one buffer, a
        // few dozen a draw call, their data in uniforms: for rasterisers that
        // set up every instance of an instanced draw as a draw of its own
        // (the browser's software WebGL). The web build's default.
        bool copies = gl::kEs;
        bool hideTexts = false;  // draw no text (the contrast check compares pictures with and without)
        // Called as each step of init() ends ("shaders", "sprites", "font", "upload").
        std::function<void(const char*)> onStep;
        // Sprites drawn ahead (on another thread while the window opened),
        // used instead of reading spritesFile: false with the problem when
        // they could not be drawn.
        std::function<bool(std::vector<SpriteImage>& sprites, std::string& problem)> takeSprites;
    };
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int instances = 0;
        double buildMs = 0;  // CPU: collecting and filling the lists (the description and the UI geometry)
        double submitMs = 0; // CPU: GL uploads and draw calls
    };

    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with `error` when the GL side cannot start (shaders, context).
    // A broken sprites file or a missing font is not fatal: they are
    // reported in `warnings` and drawn as plain shapes or box glyphs.
    bool init(const Options& options, std::string& error, std::vector<std::string>& warnings);

    void setInstancing(bool on) { m_options.instancing = on; }
    bool instancing() const { return m_options.instancing; }
    void setCopies(bool on) { m_options.copies = on; }
    bool copies() const { return m_options.copies; }
    // Fixes the sky's colours; until then they follow the main camera's background colour.
    void setSky(const Vec4& top, const Vec4& bottom) { m_builder.setSky(top, bottom); }
    void setGroundHeight(float y) { m_builder.setGroundHeight(y); }

    // One frame of the world into the bound framebuffer of width x height pixels.
    void render(World& world, const RenderView& view, int width, int height);
    // Draws a description built elsewhere (its width and height are the framebuffer's).
    void submit(const FrameDescription& frame) override;
    const Stats& stats() const { return m_stats; }
    // What the last render() drew.
    const FrameDescription& frame() const { return m_frame; }

    TextureAtlas& atlas() { return *m_atlas; }
    GlyphCache& glyphs() { return *m_glyphs; }
    const AtlasRegion& sprite(std::string_view name);
    static RenderView mainCameraView(World& world, int width, int height) {
        return FrameBuilder::mainCameraView(world, width, height);
    }

private:
    struct MeshGpu {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0; // of one copy
        GLsizei copies = 1;     // how many copies the buffers hold
    };
    const MeshGpu& mesh(const MeshKey& key);
    const MeshGpu& meshCopies(const MeshKey& key);
    // `copies` > 1: the mesh that many times over, each vertex with its copy's number.
    MeshGpu upload(const MeshData& data, int copies = 1);
    bool prepareCopies();
    void drawCopies(const MeshGpu& m, GLint location, const void* data, size_t count, int vectorsEach,
                    bool unsignedData);
    void bindInstanceAttributes(GLuint vao, size_t offsetBytes);
    void streamTo(GLuint buffer, size_t& capacity, const void* data, size_t bytes);
    void buildInterface(const FrameDescription& frame);
    void drawSky(const FrameDescription& frame);
    void drawMeshes(const FrameDescription& frame, bool transparent);
    void drawShadows(const FrameDescription& frame);
    void drawParticles(const FrameDescription& frame);
    void drawImage(SpriteBatch& batch, const FrameDescription& frame, const FrameUiItem& item);

    Options m_options;
    std::unique_ptr<TextureAtlas> m_atlas;
    std::unique_ptr<GlyphCache> m_glyphs;
    ShaderProgram m_meshInstanced, m_meshSingle, m_sky, m_shadow, m_particle, m_sprite;
    std::array<MeshGpu, MeshFactory::kSlotCount> m_meshes{};
    MeshGpu m_disc, m_quad;
    // The copies path, made on its first frame: its programs, meshes and
    // the frame's instances as the mesh program reads them.
    enum class CopiesState { Unmade, Ready, Failed };
    CopiesState m_copiesState = CopiesState::Unmade;
    int m_copyLimit = 0; // instances a draw call takes
    ShaderProgram m_meshCopies, m_shadowCopies, m_particleCopies;
    std::array<MeshGpu, MeshFactory::kSlotCount> m_meshesCopied{};
    MeshGpu m_discCopied, m_quadCopied;
    std::vector<uint32_t> m_copyData;
    bool m_copying = false; // this frame draws by copies
    GLuint m_emptyVao = 0;
    GLuint m_instanceVbo = 0, m_shadowVbo = 0, m_particleVbo = 0;
    size_t m_instanceCapacity = 0, m_shadowCapacity = 0, m_particleCapacity = 0;

    FrameBuilder m_builder;
    FrameDescription m_frame;
    SpriteBatch m_worldUi, m_screenUi;
    Vec3 m_lightDir;
    Stats m_stats;
    Mat4 m_viewProj{1.0f};
    std::unordered_map<std::string, bool> m_missingSprites;
};

} // namespace engine
