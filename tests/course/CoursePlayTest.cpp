/*
 * Plays whole rounds on the course scene and checks turns, scoring, the sliding course, the texts,
 * water, the cup and the stroke limit. Many tests call the manager directly to sink balls or set
 * stroke values, which skips the physics; the later ones shoot real balls and step frames until
 * the shot is over. A player's stroke value is one less than the strokes played, because the first
 * stroke is free. Sinking the last ball left on a hole resets the players and starts the next
 * hole, so the order of sinks matters throughout.
 */
#include "course/CourseFixture.h"
#include "course/HoleLayout.h"
#include "engine/core/Camera.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coursetest {
namespace {

using course::CourseManager;

TEST(HoleScore, NamesFollowTheStrokeValue) {
    // The named scores run from -3 to 4. Above that the text counts strokes, one more than the
    // value, so 5 reads "6 Strokes"; below -3 there is no name.
    const std::pair<int, const char*> table[] = {
        {-9, ""},         {-4, ""},         {-3, "Condor"},    {-2, "Albatross"},   {-1, "Eagle"},
        {0, "Birdie"},    {1, "Par"},       {2, "Bogey"},      {3, "Double-Bogey"}, {4, "Triple-Bogey"},
        {5, "6 Strokes"}, {7, "8 Strokes"}, {9, "10 Strokes"},
    };
    for (auto [stroke, name] : table)
        EXPECT_EQ(CourseManager::holeScoreName(stroke), name) << stroke;
}

TEST(CoursePlay, ThreePlayersTakeTurnsAndSkipTheSunkOne) {
    auto e = openGame("Acorn Park", {"Ann", "Bo", "Cy"});
    auto& gm = manager(*e);
    ASSERT_EQ(gm.playerCount, 3);
    // The turns traced: Ann (0) starts, Bo (1) follows, and Bo's sink passes the turn to Cy (2).
    // After that the order goes 0, 2, 0, leaving Bo out.
    std::vector<int> turns{gm.curPlayerTurn};
    gm.NextPlayerTurn();
    turns.push_back(gm.curPlayerTurn);
    gm.SinkBall(1);
    turns.push_back(gm.curPlayerTurn);
    for (int i = 0; i < 3; ++i) {
        gm.NextPlayerTurn();
        turns.push_back(gm.curPlayerTurn);
    }
    EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 0, 2, 0}));
    EXPECT_EQ(text(*e, "Canvas/TurnText"), "Ann's Turn");
    EXPECT_EQ(gm.curBall.get(), gm.players[0].ball.get());
    gm.NextPlayerTurn(); // to Cy
    gm.SinkBall(2);
    // Ann's ball is still in play, so the hole goes on; her sink next line ends it.
    EXPECT_EQ(gm.curHole, 1);
    gm.SinkBall(0);
    EXPECT_EQ(gm.curHole, 2);
    EXPECT_EQ(gm.curPlayerTurn, 0);
    EXPECT_EQ(gm.ballsLeft, 3);
    for (const auto& p : gm.players) {
        EXPECT_FALSE(p.sunkBall);
        EXPECT_EQ(p.curStroke, 0);
        EXPECT_TRUE(p.ball->gameObject().activeInHierarchy()) << "every ball is back for the next hole";
    }
    EXPECT_EQ(text(*e, "Canvas/TurnText"), "Ann's Turn");
}

TEST(CoursePlay, ASinglePlayerSinkGoesStraightToTheNextHole) {
    // No names gives a stored count of 0, which the game raises to one player. That player has no
    // name, so the stroke text leaves it out and the turn text is empty.
    auto e = openGame("Acorn Park", {}, false);
    auto& gm = manager(*e);
    ASSERT_EQ(gm.playerCount, 1);
    EXPECT_EQ(gm.players[0].name, "");
    EXPECT_EQ(text(*e, "Canvas/StrokeText"), "\nStrokes: <size=30>0</size>/10") << "from the start";
    gm.SinkBall(0);
    EXPECT_EQ(gm.curHole, 2);
    EXPECT_EQ(text(*e, "Canvas/TurnText"), "");
    EXPECT_EQ(text(*e, "Canvas/StrokeText"), "\nStrokes: <size=30>0</size>/10") << "the one count shows too";
}

TEST(CoursePlay, TheParentSlidesHoleByHoleAndANewerSlideTakesOver) {
    auto e = openGame("Bay Links", {"Ann"}, false);
    auto& gm = manager(*e);
    fb::GameObject& parent = *gm.courseParent;
    gm.SinkBall(0);
    // The slide starts 1.5 seconds after the sink, so at 1.4 the parent has not moved. Holes lie
    // 15 units apart, which puts hole 2 at -15 and hole 3 at -30.
    e->runSeconds(1.4);
    EXPECT_FLOAT_EQ(parent.transform().position().x, 0) << "the slide waits 1.5 s";
    e->runSeconds(3);
    EXPECT_NEAR(parent.transform().position().x, -15, 1e-3);
    gm.SinkBall(0);
    e->runSeconds(4.5);
    EXPECT_NEAR(parent.transform().position().x, -30, 1e-3);

    // Overtaken: hole 4 comes while the slide to hole 3's... position is still on its way.
    gm.SinkBall(0);
    // A tenth of a second into the slide from -30 to -45, so the parent must be somewhere between.
    e->runSeconds(1.6);
    float during = parent.transform().position().x;
    EXPECT_LT(during, -30);
    EXPECT_GT(during, -45);
    // The next sink must stop the running slide. If both went on, they would pull the parent to
    // -45 and -60 at once.
    gm.SinkBall(0);
    e->runFrames(1);
    float stopped = parent.transform().position().x;
    // Still inside the new slide's wait of 1.5 seconds, so a parent that moves here is being moved
    // by the old one.
    e->runSeconds(1.2);
    EXPECT_FLOAT_EQ(parent.transform().position().x, stopped) << "the older slide stopped; the new one waits";
    e->runSeconds(4);
    EXPECT_NEAR(parent.transform().position().x, -60, 1e-3);
}

TEST(CoursePlay, EachSlideLandsExactlyOnItsHoleAndThenLeavesTheParentAlone) {
    auto e = openGame("Bay Links", {"Ann", "Bo"});
    auto& gm = manager(*e);
    fb::Transform& parent = gm.courseParent->transform();
    for (int hole = 2; hole <= 5; ++hole) {
        gm.SinkBall(0);
        gm.SinkBall(1);
        ASSERT_EQ(gm.curHole, hole);
        e->runSeconds(6);
        // Compared exactly, not nearly: the slide must end on the hole's own position, or small
        // errors could add up from hole to hole. Hole 4, for instance, is three spacings to the
        // left.
        EXPECT_EQ(parent.position().x, CourseManager::HoleSpacing * static_cast<float>(1 - hole)) << hole;
        // The version changes when the transform is written, so this catches a slide that keeps
        // writing the same position after it has arrived.
        const uint64_t written = parent.version();
        e->runFrames(30);
        EXPECT_EQ(parent.version(), written) << "hole " << hole << ": the parent is no longer written";
    }
}

TEST(CoursePlay, TotalsSumTheRecordedValuesWithHolesNotPlayedAsZero) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    ASSERT_EQ(gm.players[0].scores.size(), 6u);
    gm.SetPlayerStroke(); // Ann: 2
    gm.SinkBall(0);
    // Values are set just before the sink that records them. Ann gets 2 and 3, a total of 5; Bo
    // gets 1 and -1, a total of 0, which shows that values below par are subtracted.
    gm.players[1].curStroke = 1;
    gm.SinkBall(1);
    gm.players[0].curStroke = 3;
    gm.SinkBall(0);
    gm.players[1].curStroke = -1;
    gm.SinkBall(1);
    gm.ui->SetScoreBoard();
    // One entry for each of the six holes; the four not yet played hold 0 and add nothing to the
    // total.
    EXPECT_EQ(gm.players[0].scores, (std::vector<int>{2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row0/TotalScore"), "5");
    EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row1/TotalScore"), "0");
    EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row0/Name"), "Ann");
    EXPECT_FALSE(e->findPath("Canvas/ScoreBoard/Card/Row2")->activeSelf());
}

TEST(CoursePlay, ThePopUpNamesTheSinkersScoreWhenTheTurnPassesAtOnce) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    gm.SetPlayerStroke(); // Ann: 2, Bogey; Bo stays at 0, Birdie
    // The turn is Bo's as soon as this returns. A pop-up that read the current player's value
    // afterwards would say "Birdie" for Bo's 0 instead of Ann's "Bogey".
    gm.SinkBall(0);
    EXPECT_EQ(gm.curPlayerTurn, 1);
    // Long enough for the pop-up to have grown to nearly full size; two seconds later it must be
    // gone again.
    e->runSeconds(0.3);
    fb::GameObject* pop = e->findPath("Canvas/HoleScoreText");
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->activeSelf());
    EXPECT_EQ(text(*e, "Canvas/HoleScoreText"), "Bogey");
    EXPECT_GT(pop->transform().localScale().x, 0.9f);
    e->runSeconds(2);
    EXPECT_FALSE(pop->activeSelf());
}

TEST(CoursePlay, TheStrokeListAndNameTagsFollowThePlayers) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    // Gives Ann a value of 2, shown as 3 strokes in the list. Bo has not played and shows 0, not
    // 1.
    gm.SetPlayerStroke();
    gm.ui->UpdatePlayerStrokeUI();
    EXPECT_EQ(text(*e, "Canvas/StrokeText"),
              "\nAnn's Stroke: <size=30>3</size>/10\nBo's Stroke: <size=30>0</size>/10");
    e->runFrames(1);
    auto* tag = gm.ui->playerNameTags[1].get();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text, "Bo");
    // The tag moves with its ball.
    fb::GameObject& bo = gm.players[1].ball->gameObject();
    // The tag's offset from its ball, which must be the same after the ball has moved two units
    // up.
    fb::Vec3 before = tag->transform().position() - bo.transform().position();
    bo.transform().setPosition(bo.transform().position() + fb::Vec3{0, 2, 0});
    e->runFrames(1);
    EXPECT_NEAR(fb::Vec3::distance(tag->transform().position() - bo.transform().position(), before), 0, 1e-4);
    // Far from the others it sits right over its ball, whichever slot it had before.
    gm.players[0].ball->gameObject().transform().setPosition(bo.transform().position() +
                                                             fb::Vec3{0.3f, 0.4f, 0});
    // Ann's ball now lies half a unit from Bo's, so the tags are crowded and Bo's may be moved to
    // another slot.
    e->runFrames(1);
    // Takes Bo's ball about 2.3 units away from Ann's. With room again the tag must return to the
    // first slot instead of staying where the crowding had put it.
    bo.transform().setPosition(bo.transform().position() + fb::Vec3{-1.5f, -1, 0});
    e->runFrames(1);
    EXPECT_NEAR(tag->transform().position().y - bo.transform().position().y,
                course::CourseDisplay::TagSlots[0], 1e-4);
    gm.NextPlayerTurn();
    gm.SinkBall(1);
    e->runFrames(1);
    EXPECT_FALSE(tag->gameObject().activeSelf());
}

TEST(CoursePlay, FourNameTagsStayByTheirBallsAndNeverOverlapOnAnyTee) {
    for (const auto& plan : course::coursePlans()) {
        // Long and short names together, since the width of a tag depends on its text and the long
        // ones are the first to collide.
        auto e = openGame(plan.name, {"Christophers", "Bo", "Maximiliana", "Player 4"});
        auto& gm = manager(*e);
        for (int hole = 1; hole <= gm.holeCount; ++hole) {
            e->runFrames(1);
            struct Box {
                fb::Vec2 centre, half;
            };
            std::vector<Box> boxes;
            for (int i = 0; i < 4; ++i) {
                fb::TextMesh* tag = gm.ui->playerNameTags[static_cast<size_t>(i)].get();
                fb::Vec2 ball = gm.players[static_cast<size_t>(i)].ball->transform().position().xy();
                fb::Vec2 at = tag->transform().position().xy();
                ASSERT_TRUE(tag->gameObject().activeSelf());
                // A tag may move aside to avoid the others but must stay near enough to show whose
                // ball it belongs to.
                EXPECT_LT(fb::Vec2::distance(at, ball), 1.1f)
                    << plan.name << " hole " << hole << " tag " << i;
                fb::Fonts::Style style;
                style.size = tag->fontSize;
                style.bold = true;
                fb::Vec2 px = fb::Fonts::measure(tag->text, style);
                // The measured pixels give only the shape; characterSize sets the height in world
                // units. A text of 300 by 50 pixels at size 0.3 is 1.8 wide and 0.3 high, so its
                // half sizes are 0.9 and 0.15.
                boxes.push_back({at, fb::Vec2{px.x / px.y * tag->characterSize, tag->characterSize} / 2});
            }
            for (size_t a = 0; a < boxes.size(); ++a) {
                // Starts after a, so a pair is compared once and no tag with itself. Two boxes
                // overlap only when they do so both across and up.
                for (size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(std::fabs(boxes[a].centre.x - boxes[b].centre.x) <
                                     boxes[a].half.x + boxes[b].half.x &&
                                 std::fabs(boxes[a].centre.y - boxes[b].centre.y) <
                                     boxes[a].half.y + boxes[b].half.y)
                        << plan.name << " hole " << hole << ": tags " << a << " and " << b << " overlap";
                for (int i = 0; i < 4; ++i) {
                    fb::Vec2 ball = gm.players[static_cast<size_t>(i)].ball->transform().position().xy();
                    // The added 0.2 keeps a tag clear of a ball just above or below it, not merely
                    // off the ball's centre.
                    EXPECT_FALSE(std::fabs(ball.x - boxes[a].centre.x) < boxes[a].half.x &&
                                 std::fabs(ball.y - boxes[a].centre.y) < boxes[a].half.y + 0.2f)
                        << plan.name << " hole " << hole << ": tag " << a << " covers ball " << i;
                }
            }
            // Sinking all four moves the round to the next hole's tee; on the last hole it ends
            // the course and the loop.
            for (int i = 0; i < 4; ++i)
                gm.SinkBall(i);
        }
    }
}

TEST(CoursePlay, TheLastHoleShowsTheBoardAndOpensTheMenuTenSecondsLater) {
    auto e = openGame("Acorn Park", {"Ann"}, false);
    auto& gm = manager(*e);
    for (int h = 0; h < 6; ++h)
        gm.SinkBall(0);
    EXPECT_TRUE(gm.courseFinished);
    EXPECT_TRUE(e->findPath("Canvas/ScoreBoard")->activeSelf());
    // A single player's row is headed "Score", even though a name was stored.
    EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row0/Name"), "Score");
    // Stops at 9.8 seconds and then at 10.2, one on either side of the ten-second change to the
    // menu.
    e->runSeconds(9.8);
    EXPECT_EQ(e->activeScene()->name(), "Game");
    e->runSeconds(0.4);
    EXPECT_EQ(e->activeScene()->name(), "Menu");
}

TEST(CoursePlay, TabShowsTheBoardWhileHeld) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    fb::GameObject* board = e->findPath("Canvas/ScoreBoard");
    e->input().keyEvent(fb::Key::Tab, true);
    // One press event is enough: the key counts as held in later frames until the release event
    // arrives.
    e->runFrames(2);
    EXPECT_TRUE(board->activeSelf());
    e->input().keyEvent(fb::Key::Tab, false);
    e->runFrames(2);
    EXPECT_FALSE(board->activeSelf());
}

TEST(CoursePlay, WaterCostsTheShooterAStrokeAndAKnockedBallGoesBackFree) {
    auto e = openGame("Bay Links", {"Ann", "Bo"}); // hole 1 is Course_4, water across the middle
    auto& gm = manager(*e);
    auto* shot = e->findObjectOfType<course::CourseShot>();
    auto* grid = gm.currentHole()->getComponent<course::HoleLayout>();
    auto ball = [&](int i) -> fb::GameObject& {
        return gm.players[static_cast<size_t>(i)].ball->gameObject();
    };
    fb::GameObject* splash = e->findPath("NameTags/WaterText");
    ASSERT_NE(splash, nullptr);
    // Ann's shot knocks Bo's ball, waiting just below the pond, into the water; Ann's stops short of it.
    ball(0).transform().setPosition({-1.5f, -2.6f, 0});
    // Both balls lie on the same line below the pond, 1.4 units apart, so a shot straight up
    // drives Ann's into Bo's.
    ball(1).transform().setPosition({-1.5f, -1.2f, 0});
    e->runFrames(1);
    shot->Shoot(0, 1, 9);
    int frames = 0;
    // Waits for the ball to be switched off, which is how it leaves play in the water. The limit
    // of 120 frames ends the loop if it never gets there.
    while (ball(1).activeSelf() && frames++ < 120)
        e->runFrames(1);
    ASSERT_FALSE(ball(1).activeSelf()) << "Bo's ball went into the water";
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_EQ(splash->getComponent<fb::TextMesh>()->text, "Water!");
    // Half a second with Bo's ball still out: the turn must not pass before the ball is back, or
    // Bo would be asked to shoot a ball that is not there.
    e->runFrames(30);
    EXPECT_TRUE(shot->shotRunning) << "the shot is not over while a ball is out";
    EXPECT_EQ(gm.curPlayerTurn, 0);
    e->runSeconds(4);
    EXPECT_TRUE(ball(1).activeSelf());
    // The ball returns to the tee spot of player 1 out of 2, not to where it lay before it was
    // hit.
    EXPECT_NEAR(fb::Vec3::distance(ball(1).transform().position(), grid->teeSpot(1, 2)), 0, 1e-3);
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(gm.players[1].strokes, 0) << "no stroke for a ball someone else knocked in";
    EXPECT_EQ(gm.players[0].strokes, 1);
    ASSERT_EQ(gm.curPlayerTurn, 1);

    // Bo's own shot into the pond costs Bo one: two strokes played, stroke value 1.
    fb::Vec3 from = ball(1).transform().position();
    // The direction runs from the ball to the point (-1.5, 0) in the pond, wherever the tee spot
    // happens to be.
    shot->Shoot(-1.5f - from.x, 0 - from.y, 12);
    frames = 0;
    while (ball(1).activeSelf() && frames++ < 120)
        e->runFrames(1);
    ASSERT_FALSE(ball(1).activeSelf());
    EXPECT_EQ(splash->getComponent<fb::TextMesh>()->text, "Water! +1");
    // One stroke for the shot and one for the water make two played. The value is one less, as the
    // first stroke is free.
    EXPECT_EQ(gm.players[1].strokes, 2);
    EXPECT_EQ(gm.players[1].curStroke, 1);
    EXPECT_EQ(text(*e, "Canvas/StrokeText"),
              "\nAnn's Stroke: <size=30>1</size>/10\nBo's Stroke: <size=30>2</size>/10");
    // Ann's ball lies on Bo's tee spot meanwhile: Bo's comes back beside it, and Ann's stays put.
    fb::Vec3 annAt = grid->teeSpot(1, 2);
    // Moved while Bo's ball is still out, so the spot is already taken when that ball comes back.
    ball(0).transform().setPosition(annAt);
    e->runSeconds(4);
    EXPECT_NEAR(fb::Vec3::distance(ball(0).transform().position(), annAt), 0, 1e-3);
    float apart = fb::Vec3::distance(ball(1).transform().position(), annAt);
    // The returning ball must leave at least the usual tee spacing to Ann's but still lie within
    // one unit of the spot.
    EXPECT_GE(apart, course::HoleLayout::TeeSpacing);
    EXPECT_LT(apart, 1);
    EXPECT_EQ(gm.curPlayerTurn, 0);
}

TEST(CoursePlay, ABallThatDropsPlaysTheCupSoundAndNamesItsScore) {
    auto e = openGame("Acorn Park", {"Ann"}, false);
    auto& gm = manager(*e);
    auto* shot = e->findObjectOfType<course::CourseShot>();
    fb::GameObject& ball = gm.players[0].ball->gameObject();
    fb::Vec3 cup = gm.currentHole()->getComponent<course::HoleLayout>()->cellPosition('H');
    // Places the ball 1.2 units straight below the cup, so that a gentle shot upwards drops in.
    ball.transform().setPosition(cup - fb::Vec3{0, 1.2f, 0});
    e->runFrames(1);
    ASSERT_FALSE(gm.cupSound->isPlaying());
    shot->Shoot(0, 1, 4);
    // Stops on the frame the hole changes, while the cup sound is still playing and the score text
    // is up. A later look could miss the sound.
    for (int i = 0; i < 240 && gm.curHole == 1; ++i)
        e->runFrames(1);
    EXPECT_EQ(gm.curHole, 2);
    EXPECT_TRUE(gm.cupSound->isPlaying());
    // One stroke played is a stroke value of 0, which is named "Birdie".
    EXPECT_EQ(text(*e, "Canvas/HoleScoreText"), "Birdie");
}

TEST(CoursePlay, TenStrokesEndTheHoleForThatPlayerScoredAtTheLimitAndTheOtherPlaysOn) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    auto* shot = e->findObjectOfType<course::CourseShot>();
    auto shootWeakly = [&] {
        shot->Shoot(0, -1, 2); // into the rail behind the tee, and back to rest
        // Waits until the shot is over, since that is when the turn passes; up to 600 frames, and
        // the check below fails if it takes longer.
        for (int i = 0; i < 600 && shot->shotRunning; ++i)
            e->runFrames(1);
        ASSERT_FALSE(shot->shotRunning);
    };
    // The turns alternate, so nineteen shots are ten for Ann and nine for Bo.
    for (int i = 0; i < 19; ++i)
        shootWeakly();
    EXPECT_TRUE(gm.players[0].sunkBall) << "Ann's tenth stroke ended her hole";
    EXPECT_FALSE(gm.players[0].ball->gameObject().activeSelf());
    // Scores are stored as stroke values, so ten strokes are recorded as 9 while the pop-up says
    // "10 Strokes".
    EXPECT_EQ(gm.players[0].scores[0], course::CourseManager::StrokeLimit - 1);
    EXPECT_EQ(text(*e, "Canvas/HoleScoreText"), "10 Strokes");
    EXPECT_FALSE(gm.cupSound->isPlaying()) << "a ball picked up does not drop into the cup";
    EXPECT_EQ(gm.curPlayerTurn, 1) << "Bo plays on";
    EXPECT_EQ(gm.players[1].strokes, 9);
    EXPECT_EQ(text(*e, "Canvas/StrokeText"),
              "\nAnn's Stroke: <size=30>10</size>/10\nBo's Stroke: <size=30>9</size>/10");
    // Bo's tenth stroke. With Ann already out, it ends the hole for both.
    shootWeakly();
    EXPECT_EQ(gm.curHole, 2);
    EXPECT_EQ(gm.players[1].scores[0], course::CourseManager::StrokeLimit - 1);
}

TEST(CoursePlay, OnlyTheCurrentBallCanBeShotAndStrokesCountAfterTheFirst) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    auto* shot = e->findObjectOfType<course::CourseShot>();
    ASSERT_NE(shot, nullptr);
    auto body = [&](int i) {
        return gm.players[static_cast<size_t>(i)].ball->gameObject().getComponent<fb::Rigidbody2D>();
    };
    // A press on Bo's ball while it is Ann's turn starts nothing.
    fb::Camera* cam = fb::Camera::main(*e);
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    fb::Vec3 bo = gm.players[1].ball->transform().position();
    // A full press, pull and release on the wrong ball; it must neither move that ball nor use up
    // Ann's turn.
    e->input().pointerDown(screen(bo));
    e->runFrames(1);
    e->input().pointerMove(screen(bo + fb::Vec3{0, -0.6f, 0}));
    e->runFrames(1);
    e->input().pointerUp(screen(bo + fb::Vec3{0, -0.6f, 0}));
    e->runFrames(2);
    EXPECT_EQ(body(1)->speed(), 0);
    EXPECT_EQ(gm.curPlayerTurn, 0);
    // Ann's own drag shoots, free; the turn passes once everything rests.
    fb::Vec3 ann = gm.players[0].ball->transform().position();
    e->input().pointerDown(screen(ann));
    e->runFrames(1);
    // Two frames: the cancel distance is measured on the drawing of the frame before.
    e->input().pointerMove(screen(ann + fb::Vec3{0, -0.3f, 0}));
    e->runFrames(2);
    // Power grows in proportion to the drag, here 0.3 units as a share of the full drag.
    EXPECT_NEAR(shot->hitPower, 29 * 0.3f / shot->FullPowerDrag(), 0.1f);
    e->input().pointerUp(screen(ann + fb::Vec3{0, -0.3f, 0}));
    e->runFrames(2);
    EXPECT_GT(body(0)->speed(), 0);
    // The first shot leaves the stroke value at 0; only later strokes raise it.
    EXPECT_EQ(gm.players[0].curStroke, 0);
    // Leaves time for the ball to roll out and rest, after which the turn must have gone to Bo
    // without any further call.
    e->runSeconds(8);
    EXPECT_FALSE(shot->shotRunning);
    EXPECT_EQ(gm.curPlayerTurn, 1);
}

} // namespace
} // namespace coursetest
