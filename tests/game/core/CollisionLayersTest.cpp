// Which layers the game lets meet, and that the content puts every collider
// a shot must reach (and every shot) on its layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Registration.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TemplateCache.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/CollisionLayers.h"

namespace {

using namespace CollisionLayer;

TEST(CollisionLayers, ShotsMeetCharactersGatesAndChestsOnlyAndNeverEachOther) {
    engine::World world;
    auto& physics = world.system<engine::PhysicsSystem>();
    setCollisionLayers(physics);
    const int layers[] = {Default, Character, Gate, Chest, Bullet};
    const char* names[] = {"Default", "Character", "Gate", "Chest", "Bullet"};
    // Row meets column (the matrix is symmetric: every cell is looked at both ways).
    const bool meets[5][5] = {
        // Default Character Gate  Chest  Bullet
        {true, true, true, true, false},   // Default
        {true, true, true, true, true},    // Character
        {true, true, true, true, true},    // Gate
        {true, true, true, true, true},    // Chest
        {false, true, true, true, false},  // Bullet
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(physics.layersMeet(layers[i], layers[j]), meets[i][j]) << names[i] << " and " << names[j];
}

// A collider a shot should reach left on Default is never hit: every
// character, the gate and the chest carry their layer, and every shot its own.
TEST(CollisionLayers, TheContentPutsTargetsAndShotsOnTheirLayers) {
    registerAllComponents();
    engine::TemplateCache cache(BR_CONTENT_DIR);
    int checked = 0, shots = 0;
    const std::filesystem::path dir = std::filesystem::path(BR_CONTENT_DIR) / "Prefabs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string rel = std::filesystem::relative(entry.path(), BR_CONTENT_DIR).generic_string();
        rel.resize(rel.size() - 5);
        engine::TemplatePtr t = cache.get(rel);
        if (!t->ok()) continue; // data files; --validate-content reports broken ones
        auto walk = [&](auto& self, const engine::NodeDesc& n, const std::string& path) -> void {
            bool collider = false, shot = false, gate = false, chest = false;
            for (const engine::ComponentDesc& c : n.components) {
                const std::string& type = c.type->name;
                collider = collider || type.find("Collider") != std::string::npos;
                shot = shot || type.rfind("eventBullet", 0) == 0;
                gate = gate || type == "eventGate";
                chest = chest || type == "eventHomVang";
            }
            if (collider) {
                const bool character = n.tag == "Player" || n.tag == "allyPlayer" || n.tag == "EnemyChars";
                const int want = shot ? Bullet : character ? Character : gate ? Gate : chest ? Chest : -1;
                if (want >= 0) {
                    EXPECT_EQ(n.layer, want) << path;
                    ++checked;
                    shots += shot;
                } else {
                    EXPECT_NE(n.layer, Bullet) << path << ": only shots are on the shots' layer";
                }
            }
            for (const engine::NodeDesc& ch : n.children) self(self, ch, path + "/" + ch.name);
        };
        walk(walk, t->roots().front(), rel);
    }
    EXPECT_GE(shots, 7) << "every kind of shot was looked at";
    EXPECT_GE(checked, 18);
}

} // namespace
