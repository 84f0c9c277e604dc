/*
 * Describes a renderer's fields and operations, builds its shape's local matrix, caches its
 * material lookup and keeps it registered while enabled.
 */
#include "engine/view/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/view/MaterialLibrary.h"
#include "engine/view/MeshRendererRegistry.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape)
        .field("size", &MeshRenderer::size)
        .field("center", &MeshRenderer::center)
        .field("rotation", &MeshRenderer::rotation)
        .field("color", &MeshRenderer::color)
        .field("material", &MeshRenderer::material)
        .field("visible", &MeshRenderer::visible)
        .field("castShadow", &MeshRenderer::castShadow)
        .field("shadowRadius", &MeshRenderer::shadowRadius);
    t.op("setMaterial", &MeshRenderer::setMaterial)
        .op("setVisible", &MeshRenderer::setVisible)
        .op("show", &MeshRenderer::show)
        .op("hide", &MeshRenderer::hide);
}

Mat4 MeshRenderer::shapeMatrix() const {
    // Translation stands on the left, so the rotation applies first and the shape turns about its
    // own centre instead of swinging around the object's origin.
    Mat4 m = glm::translate(Mat4(1.0f), center);
    if (rotation != Vec3(0.0f)) m *= glm::mat4_cast(quatFromEuler(rotation));
    return m;
}

const Material* MeshRenderer::resolveMaterial(const MaterialLibrary* library) const {
    if (material.empty() || !library) return nullptr;
    // Material is a public field that can be written directly, so the name is compared on each
    // call. The revision check catches redefined materials.
    if (library != m_resolvedLibrary || library->revision() != m_resolvedRevision || material != m_resolvedName) {
        m_resolvedLibrary = library;
        m_resolvedRevision = library->revision();
        m_resolvedName = material;
        // A null result is cached too, so a missing name costs no further lookup until the name,
        // library or revision changes.
        m_resolved = library->find(material);
    }
    return m_resolved;
}

void MeshRenderer::onEnable() { world().system<MeshRendererRegistry>().add(*this); }
void MeshRenderer::onDisable() { world().system<MeshRendererRegistry>().remove(*this); }

} // namespace engine
