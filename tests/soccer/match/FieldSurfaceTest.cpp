/*
 * Checks which surface material the pitch shows for a stored field number and for a tournament.
 * Each check opens a one-object scene in a fresh engine, lets the field controller choose from a
 * list of materials, and finds the renderer's material in that list by identity. The choice is
 * made as the scene opens, so the stored keys and the random seed have to be set before that.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "soccer/match/SoccerFieldBgController.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using soccer::SoccerFieldBgController;

// The four materials look alike; they are told apart by pointer, so the colour does not matter.
std::vector<std::shared_ptr<fb::Material>> surfaces() {
    std::vector<std::shared_ptr<fb::Material>> list;
    for (int i = 0; i < 4; ++i)
        list.push_back(fb::Material::create(fb::Color::white()));
    return list;
}

/// The surface index the pitch shows after a pitch opens with `keys` stored (-1: none of the list).
int shownField(const std::map<std::string, int>& keys, uint32_t seed,
               const std::vector<std::shared_ptr<fb::Material>>& list) {
    auto e = fbtest::makeEngine();
    for (const auto& [k, v] : keys)
        e->profile().setInt(k, v);
    e->device().random().seed(seed);
    e->addScene("Pitch", [&](fb::Engine& en) {
        fb::GameObject& pitch = en.create("Pitch");
        pitch.addComponent<fb::MeshRenderer>();
        pitch.addComponent<SoccerFieldBgController>().availableFields = fb::LazyList<fb::Material>(
            static_cast<int>(list.size()), [&list](int i) { return list[static_cast<size_t>(i)]; });
    });
    e->openScene(0);
    auto& r = *e->findPath("Pitch")->getComponent<fb::MeshRenderer>();
    // Compares shared pointers, which works because the lazy list hands out the very objects in
    // `list`.
    for (size_t i = 0; i < list.size(); ++i)
        if (r.sharedMaterial == list[i]) return static_cast<int>(i);
    return -1;
}

TEST(SoccerFieldBgController, ShowsTheChosenFieldAndFieldZeroForAnUnknownOne) {
    auto list = surfaces();
    struct Case {
        std::map<std::string, int> keys;
        int field;
    } cases[] = {{{}, 0},
                 {{{"GameField", 2}}, 2},
                 {{{"GameField", 3}}, 3},
                 {{{"GameField", 4}}, 0},
                 {{{"GameField", -1}}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(shownField(c.keys, 7, list), c.field);
}

TEST(SoccerFieldBgController, ATournamentDrawsTheFieldWhateverIsStored) {
    auto list = surfaces();
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed)
        seen.insert(shownField({{"GameField", 2}, {"IsTournament", 1}}, seed, list));
    // Were the stored 2 obeyed, the set would be {2}; forty seeds must bring up each of the four
    // fields.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

} // namespace
