#pragma once
#include "engine/core/EnumNames.h"
#include <cstdint>
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Material;
class MaterialLibrary;

// The generated shapes a mesh renderer can show. Each is centred on its
// object (plus `center`); `size` reads per shape:
//   Box       full extents x, y, z
//   Sphere    diameters x, y, z (an ellipsoid when they differ)
//   Capsule   x = z = diameter, y = total height, upright
//   Cylinder  x, z diameters, y height, upright
//   Cone      x, z base diameters, y height, apex up
//   Torus     x = z = outer diameter, y = tube thickness, lying flat
//   Plane     x by z, facing up (+y); y is ignored
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Torus, Plane };
constexpr EnumName<MeshShape> kMeshShapeNames[] = {
    {MeshShape::Box, "Box"},   {MeshShape::Sphere, "Sphere"}, {MeshShape::Capsule, "Capsule"}, {MeshShape::Cylinder, "Cylinder"},
    {MeshShape::Cone, "Cone"}, {MeshShape::Torus, "Torus"},   {MeshShape::Plane, "Plane"},
};

// What one object looks like: a generated shape in a colour, optionally
// through a named material. Pure data, so scenes carry it headless; the
// desktop renderer draws every enabled, visible one each frame.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1.0f};
    Vec3 center{0.0f};   // offset of the shape from the object's origin (local)
    Vec3 rotation{0.0f}; // extra local Euler rotation of the shape, degrees
    Color color{};       // multiplies the material's colour
    std::string material; // a MaterialLibrary name; empty: plain toon in `color`
    bool visible = true;
    bool castShadow = false; // a soft blob on the ground under the object
    float shadowRadius = 0;  // 0: from the shape's footprint

    static void describe(TypeBuilder<MeshRenderer>& t);

    // Skins and effects swap these at run time (bindable from content).
    void setMaterial(std::string name) { material = std::move(name); }
    void setVisible(bool v) { visible = v; }
    void show() { visible = true; }
    void hide() { visible = false; }

    // Local matrix of the shape on its object: centre, extra rotation.
    // (Size is applied by the renderer, per mesh.)
    Mat4 shapeMatrix() const;
    // Index in the world's MeshRendererRegistry while enabled, else -1.
    int32_t registryIndex() const { return m_registryIndex; }
    // The material `material` names, or null; looked up again only when the
    // name or the library changed since the last call.
    const Material* resolveMaterial(const MaterialLibrary* library) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class MeshRendererRegistry;
    int32_t m_registryIndex = -1;
    mutable const Material* m_resolved = nullptr;
    mutable uint64_t m_resolvedRevision = 0;
    mutable const MaterialLibrary* m_resolvedLibrary = nullptr;
    mutable std::string m_resolvedName;
};

} // namespace engine
