/*
 * Checks that looking components up by their registered class names gives as many as a count by
 * C++ type, and that each one found exposes the listed reflected fields. Renaming a class or field
 * on the C++ side must keep these strings working.
 */
#include "soccer/SoccerFixture.h"

#include "soccer/match/CharacterFacing.h"
#include "soccer/match/ComputerUnit.h"
#include "soccer/match/FingerMarker.h"
#include "soccer/match/Keeper.h"

#include <vector>

namespace soccertest {
namespace {

/// How many live components of C++ class T the open match holds.
template <class T> size_t count(const Match& m) {
    size_t n = 0;
    m.e().forEachObject([&](fb::GameObject& g) {
        // The cast also accepts classes derived from T, and components no longer alive are left
        // out.
        for (auto& c : g.components())
            if (c->alive() && dynamic_cast<T*>(c.get())) ++n;
    });
    return n;
}

TEST(RegisteredNames, ScriptsFindTheMatchComponentsAndTheirFieldsByTheStoredNames) {
    Match m = Match::open();
    m.settle();
    struct Case {
        const char* name;
        size_t live;
        std::vector<const char*> fields;
    } cases[] = {{"player", count<soccer::HumanUnit>(m), {"currentDistance", "pwr"}},
                 {"AI_Opponent_Controller", count<soccer::ComputerUnit>(m), {"canShowSelectionCircle"}},
                 {"playerRotation", count<soccer::CharacterFacing>(m), {"lookatconstraintObject"}},
                 {"inputmouse1", count<soccer::FingerMarker>(m), {"planeZ"}},
                 {"Keeper", count<soccer::Keeper>(m), {"isToturial", "_Pos"}}};
    for (const Case& c : cases) {
        // Without this, a name that finds nothing would agree with a count of zero and the field
        // loop would pass unrun.
        ASSERT_GT(c.live, 0u) << c.name;
        auto found = m.e().findComponentsByClass(c.name);
        EXPECT_EQ(found.size(), c.live) << c.name;
        for (fb::Component* f : found)
            for (const char* field : c.fields)
                EXPECT_NE(f->reflection().findField(field), nullptr) << c.name << "." << field;
    }
}

} // namespace
} // namespace soccertest
