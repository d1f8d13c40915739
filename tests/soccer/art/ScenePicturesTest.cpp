/*
 * Opens whole scenes and checks which generated pictures exist at that moment: held while the
 * menus show, dropped once a match opens, and made when a scene needs them. Two kinds of evidence
 * are used: weak pointers, which expire when the last owner lets go, and the made() count of a
 * component's picture list. Because made() belongs to a component, a scene has to be open before
 * its counts can be read.
 */
#include "soccer/MenuFixture.h"
#include "soccer/SoccerFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "kit/EconomyArt.h"
#include "kit/EconomyCatalog.h"
#include "kit/MenuArt.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/match/GameSummaryManager.h"
#include "soccer/match/SoccerFieldBgController.h"
#include "soccer/menus/ConfigController.h"

namespace soccertest {
namespace {

using Keys = std::map<std::string, int>;

TEST(ScenePictures, OpeningAMatchLetsGoOfTheMenusPicturesAndTheMenuMakesThemAgain) {
    // Lambdas that capture nothing convert to plain function pointers, so makers with a fixed
    // argument share this table with menuBackground.
    struct Kept {
        const char* what;
        std::shared_ptr<fb::Sprite> (*make)();
    } kept[] = {{"menu background", kit::art::menuBackground},
                {"portrait", [] { return kit::art::avatar(3); }},
                {"coin pile", [] { return kit::EconomyArt::coinPile(2); }},
                {"striker", [] { return kit::EconomyCatalog::strikerSprite(1); }}};
    // Weak on purpose: a shared_ptr here would itself keep the pictures alive through the match.
    std::vector<std::weak_ptr<fb::Sprite>> before;
    for (const Kept& k : kept) {
        // The pointer make() returns dies with this statement, so a picture that has not expired
        // afterwards has another owner.
        before.push_back(k.make());
        EXPECT_FALSE(before.back().expired()) << k.what << " is kept while the menus show";
        EXPECT_EQ(before.back().lock(), k.make()) << k.what << " is made once";
    }
    Match m = Match::open();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(before[i].expired()) << kept[i].what << " is let go in the match";
        // Asked for while the match is still open, so a menu picture has to be obtainable there
        // too.
        auto again = kept[i].make();
        ASSERT_TRUE(again && again->texture) << kept[i].what;
        EXPECT_GT(again->texture->width(), 0) << kept[i].what << " is made again";
    }
}

TEST(ScenePictures, AMatchMakesOnlyThePitchItShowsAndThePlayingTeamsTops) {
    // The side that does not play is switched off before it wakes and reads no top.
    struct Case {
        const char* mode;
        Keys keys;
        int field; ///< the field shown; -1: the one a tournament draws
        int computerTops, player2Tops;
    } cases[] = {{"against the computer", {{"GameField", 2}, {"OpponentFlag", 6}}, 2, 1, 0},
                 {"two players", {{"GameField", 3}, {"GameMode", 1}, {"Player2Flag", 9}}, 3, 0, 1},
                 {"tournament", {{"GameField", 1}, {"IsTournament", 1}, {"OpponentFlag", 4}}, -1, 1, 0},
                 {"unknown field", {{"GameField", 7}}, 0, 1, 0}};
    for (const Case& c : cases) {
        Match m = Match::open(c.keys);
        // A missing component gives -1, which no row expects, so the test fails instead of
        // dereferencing null.
        auto made = [&](auto* component) {
            EXPECT_NE(component, nullptr) << c.mode;
            return component ? component->availableFlags.made() : -1;
        };
        auto& surfaces = *m.e().findObjectOfType<soccer::SoccerFieldBgController>();
        EXPECT_EQ(surfaces.availableFields.made(), 1) << c.mode;
        // The tournament row cannot know its field beforehand, so it takes the number the
        // controller drew.
        const int field = c.field >= 0 ? c.field : surfaces.randomFieldId;
        auto& pitch = *surfaces.gameObject().getComponent<fb::MeshRenderer>();
        EXPECT_EQ(pitch.sharedMaterial->mainTexture, soccer::SoccerArt::pitch(field)) << c.mode;
        // The true asks for switched-off objects as well: the idle side must be found for its 0 to
        // mean "made nothing".
        EXPECT_EQ(made(m.e().findObjectOfType<soccer::AIOpponent>(true)), c.computerTops) << c.mode;
        EXPECT_EQ(made(m.e().findObjectOfType<soccer::AIPlayer>(true)), c.player2Tops) << c.mode;
        // The result panel's flags wait for the end of the match.
        EXPECT_EQ(made(m.e().findObjectOfType<soccer::GameSummaryManager>(true)), 0) << c.mode;
    }
}

TEST(ScenePictures, TheSetUpMakesAFlagOrFieldIconWhenItShowsIt) {
    auto e = menuEngine({{"GameMode", 1}});
    open(*e, "Config-qz");
    auto& c = *e->findObjectOfType<soccer::ConfigController>();
    // Looks the image up anew on each call, so the same lambda serves before and after the taps.
    auto sprite = [&](const std::string& path) {
        return e->findPath(path)->getComponent<fb::ui::Image>()->sprite;
    };
    // Both sides start on team 0, the field on field 0.
    EXPECT_EQ(c.availableTeams.made(), 1);
    EXPECT_EQ(c.availableFields.made(), 1);
    // The counts are read before the lists are indexed, so the test's own reads cannot be what
    // raised them.
    EXPECT_EQ(sprite("Canvas/P1TeamSel/Flag"), c.availableTeams[0]);
    EXPECT_EQ(sprite("Canvas/P2TeamSel/Flag"), c.availableTeams[0]);
    EXPECT_EQ(sprite("Canvas/FieldSel/Icon"), c.availableFields[0]);

    // Player 1 goes 0, 1, 2; player 2 steps back from 0 and wraps to the last team; the field goes
    // from 0 to 1.
    for (const char* arrow : {"Canvas/P1TeamSel/Next", "Canvas/P1TeamSel/Next", "Canvas/P2TeamSel/Previous",
                              "Canvas/FieldSel/Next"})
        ASSERT_TRUE(tap(*e, arrow)) << arrow;
    EXPECT_EQ(c.availableTeams.made(), 4); // teams 1, 2 and 31 besides 0
    EXPECT_EQ(c.availableFields.made(), 2);
    EXPECT_EQ(sprite("Canvas/P1TeamSel/Flag"), c.availableTeams[2]);
    EXPECT_EQ(sprite("Canvas/P2TeamSel/Flag"), c.availableTeams[c.availableTeams.size() - 1]);
    EXPECT_EQ(sprite("Canvas/FieldSel/Icon"), c.availableFields[1]);
    // Counted again after indexing: reading flags that are already shown makes no further ones.
    EXPECT_EQ(c.availableTeams.made(), 4);
}

} // namespace
} // namespace soccertest
