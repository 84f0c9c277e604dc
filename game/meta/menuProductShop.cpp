/*
 * Checks the cosmetic catalogue and keeps, for each category, the list of ids the player owns.
 * awake rebuilds the lists from stored keys and pre-owned rows; grant later writes such a key and
 * extends the matching list at once, without a rebuild. rowsOf, openListOf and openKeyPrefix map a
 * category to its data, so a new category needs a case in all three.
 */
#include "game/meta/menuProductShop.h"

#include <algorithm>
#include <set>

#include "engine/core/SingleInstance.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"

namespace {

void checkRows(const std::vector<menuProduct>& rows, const char* field, engine::RuleReport& r) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const menuProduct& row = rows[i];
        const std::string at = std::string(field) + "/" + std::to_string(i);
        // Ids double as row positions, so a row moved or inserted without renumbering fails here.
        if (row.id != static_cast<int>(i)) r.fail(at + "/id", "must equal the row's position " + std::to_string(i));
        // Pre-owned and calendar rows are not for sale, so their price and video count may stay 0.
        if (row.isPurchasable()) {
            if (row.priceItem <= 0) r.fail(at + "/priceItem", "a row for sale needs a price above 0");
            if (row.countVideo <= 0) r.fail(at + "/countVideo", "a row for sale needs at least 1 video");
        }
        if (row.levelOpenItem < 0) r.fail(at + "/levelOpenItem", "must not be negative");
        if (row.indexDaily < 0) r.fail(at + "/indexDaily", "must not be negative");
    }
}

} // namespace

void menuProductShop::describe(engine::TypeBuilder<menuProductShop>& t) {
    t.field("listDataProductHat", &menuProductShop::listDataProductHat)
        .field("listDataProductGun", &menuProductShop::listDataProductGun)
        .field("listDataProductSKin", &menuProductShop::listDataProductSKin);
    t.rule([](const menuProductShop& m, engine::RuleReport& r) {
        checkRows(m.listDataProductHat, "listDataProductHat", r);
        checkRows(m.listDataProductGun, "listDataProductGun", r);
        checkRows(m.listDataProductSKin, "listDataProductSKin", r);
        if (m.listDataProductHat.empty() || !m.listDataProductHat[0].isPreOwned)
            r.fail("listDataProductHat/0", "hat 0 is \"no hat\" and must be pre-owned");
        if (m.listDataProductSKin.empty() || !m.listDataProductSKin[0].isPreOwned)
            r.fail("listDataProductSKin/0", "skin 0 is the default skin and must be pre-owned");
        // The daily calendar gives hats 39 and 40 as its first and second hat days.
        for (int k = 1; k <= 2; ++k) {
            // k = 1 gives id 39 and k = 2 gives id 40; the size is tested first so that a short
            // list is reported instead of read past its end.
            const size_t id = static_cast<size_t>(38 + k);
            if (m.listDataProductHat.size() <= id || m.listDataProductHat[id].indexDaily != k)
                r.fail("listDataProductHat/" + std::to_string(id) + "/indexDaily",
                       "the daily calendar's hat " + std::to_string(id) + " needs indexDaily " + std::to_string(k));
        }
    });
}

void menuProductShop::awake() {
    engine::claimInstance(instance, this);
    buildOpenLists();
}

const char* menuProductShop::openKeyPrefix(typeShop type) {
    switch (type) {
    case typeShop::Skin: return storeKey::SkinsOpen;
    case typeShop::Gun: return storeKey::GunOpen;
    case typeShop::Hat: return storeKey::HatOpen;
    default: return "";
    }
}

std::vector<menuProduct>& menuProductShop::rowsOf(typeShop type) {
    switch (type) {
    case typeShop::Skin: return listDataProductSKin;
    case typeShop::Gun: return listDataProductGun;
    case typeShop::Hat: return listDataProductHat;
    // The list is handed out by mutable reference, so it is cleared on each call to drop whatever
    // an earlier caller put in it.
    default: m_none.clear(); return m_none;
    }
}

std::vector<int>& menuProductShop::openListOf(typeShop type) {
    switch (type) {
    case typeShop::Skin: return listSkinOpen;
    case typeShop::Gun: return listGunOpen;
    case typeShop::Hat: return listHatOpen;
    default: m_noneOpen.clear(); return m_noneOpen;
    }
}

std::string menuProductShop::openKey(typeShop type, int id) { return profile::familyKey(openKeyPrefix(type), id); }

bool menuProductShop::contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void menuProductShop::buildOpenLists() {
    for (typeShop type : {typeShop::Hat, typeShop::Skin, typeShop::Gun}) {
        std::vector<int>& open = openListOf(type);
        // Clearing first lets the lists be rebuilt without doubling ids.
        open.clear();
        const int rows = static_cast<int>(rowsOf(type).size());
        // Stored keys are read from 1, so id 0 enters a list here only through the pre-owned pass
        // below.
        for (int n = 1; n <= rows; ++n)
            if (engine::Prefs::getInt(openKey(type, n)) == 1) open.push_back(n);
    }
    // The contains test keeps an id that is both stored and pre-owned from appearing twice. Stored
    // ids come first: keys 3 and 5 with row 0 pre-owned give 3, 5, 0, so the list is not in id
    // order.
    for (typeShop type : {typeShop::Hat, typeShop::Skin, typeShop::Gun}) {
        std::vector<int>& open = openListOf(type);
        for (const menuProduct& row : rowsOf(type))
            if (row.isPreOwned && !contains(open, row.id)) open.push_back(row.id);
    }
}

void menuProductShop::grant(typeShop type, int id) {
    if (type == typeShop::Null) return;
    engine::Prefs::setInt(openKey(type, id), 1);
    std::vector<int>& open = openListOf(type);
    // A repeated grant rewrites the same key and leaves the list as it is.
    if (!contains(open, id)) open.push_back(id);
}
