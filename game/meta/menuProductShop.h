#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/meta/menuProduct.h"
#include "game/meta/typeShop.h"

// The cosmetic catalogue of the run scene and the lists of owned ids. The
// reward panels add to the open lists and write "HatOpen" + id themselves.
class menuProductShop : public engine::Component {
public:
    static inline engine::InstanceSlot<menuProductShop> instance{engine::ClaimStep::WhenCreated};

    std::vector<menuProduct> listDataProductHat;
    std::vector<menuProduct> listDataProductGun;
    std::vector<menuProduct> listDataProductSKin;
    std::vector<int> listHatOpen;
    std::vector<int> listGunOpen;
    std::vector<int> listSkinOpen;

    void awake() override;

    // Reads the owned ids from the store ("HatOpen" + n and so on, n from 1),
    // then adds the pre-owned rows.
    void buildOpenLists();

    // Rows, open list and store key prefix of a category (Null: empty rows).
    std::vector<menuProduct>& rowsOf(typeShop type);
    std::vector<int>& openListOf(typeShop type);
    static const char* openKeyPrefix(typeShop type); // "SkinsOpen", "GunOpen", "HatOpen"; "" for Null
    static std::string openKey(typeShop type, int id);

    static bool contains(const std::vector<int>& list, int id);
    // Adds the id once and writes its "Open" key = 1: what every reward does.
    void grant(typeShop type, int id);

    static void describe(engine::TypeBuilder<menuProductShop>& t);

private:
    std::vector<menuProduct> m_none;
    std::vector<int> m_noneOpen;
};
