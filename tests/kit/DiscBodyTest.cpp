// The shared disc body on its own, with no game around it: the striker's end of shot and a plain ball.
#include "kit/DiscBody.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "kit/ShotListener.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

/// A board manager that only notes when it hears the end of a shot.
class ShotEar : public fb::Component, public kit::ShotListener {
    FB_COMPONENT(ShotEar)
public:
    // One entry for each call, in seconds since the level loaded, so a test can check both how
    // often and when it was told.
    std::vector<double> heard;
    void shotSettled() override { heard.push_back(time().timeSinceLevelLoad()); }
};

fb::Rigidbody2D& disc(fb::Engine& e, const std::string& name, fb::Vec2 at) {
    fb::GameObject& o = e.create(name);
    o.transform().setPosition({at.x, at.y, 0});
    auto& rb = o.addComponent<fb::Rigidbody2D>();
    // With no gravity, linear drag alone brings a disc to rest.
    rb.setGravityScale(0);
    rb.setLinearDrag(2);
    o.addComponent<fb::CircleCollider2D>().setRadius(0.3f);
    return rb;
}

// The engine owns the objects, so the two raw pointers are good only while this Board holds it.
struct Board {
    std::unique_ptr<fb::Engine> e;
    kit::DiscBody* striker = nullptr;
    fb::Rigidbody2D* other = nullptr;
};

/// A striker and one other disc far apart; the striker's manager is `ear` when it is set.
Board board(bool withEar) {
    Board b;
    b.e = fbtest::openScene([&](fb::Engine& e) {
        fb::Rigidbody2D& rb = disc(e, "Striker", {0, 0});
        rb.gameObject().setTag("PlayerDisc");
        auto& d = rb.gameObject().addComponent<kit::DiscBody>();
        d.rig = &rb;
        b.other = &disc(e, "Other", {0, 5});
        d.Allballs.push_back(b.other);
        fb::GameObject& m = e.create("Manager");
        // The collider is merely some component that is no ShotListener. The cast gives both
        // branches the same pointer type.
        d.boardManager = withEar ? static_cast<fb::Component*>(&m.addComponent<ShotEar>())
                                 : &m.addComponent<fb::CircleCollider2D>();
        b.striker = &d;
    });
    return b;
}

TEST(DiscBody, TheStrikerTellsItsManagerOnceEveryBodyItWaitsOnIsStill) {
    Board b = board(true);
    auto* ear = b.e->findPath("Manager")->getComponent<ShotEar>();
    // The striker leaves along x while the other disc moves up from y 5, so they do not collide.
    // The other is faster and comes to rest later, which makes the striker wait.
    b.striker->HitBall(1, 0, 2);
    // The test clears the flag itself; its return to true is how the end of the shot is seen.
    b.striker->canHit = false;
    b.other->setVelocity({0, 8});
    double restedAt = -1;
    bool heldWhileOtherMoved = false;
    // Gives up after 1200 frames, 20 seconds at 60 a second, so a shot that is never reported
    // fails the checks below and does not hang.
    for (int i = 0; i < 60 * 20 && ear->heard.empty(); ++i) {
        b.e->runFrames(1);
        // Latches once any frame shows the striker still, the other disc moving and the flag held
        // back.
        heldWhileOtherMoved |= b.striker->rig->speed() == 0 && b.other->speed() > 0 && !b.striker->canHit;
        if (restedAt < 0 && b.striker->canHit) {
            restedAt = b.e->time().timeSinceLevelLoad();
            EXPECT_EQ(b.other->speed(), 0) << "the striker waited for the other disc";
        }
    }
    EXPECT_TRUE(heldWhileOtherMoved) << "the striker stopped first and waited";
    ASSERT_EQ(ear->heard.size(), 1u);
    // Both times are sampled by frame, and the tolerance is a little more than one frame of about
    // 0.017 s.
    EXPECT_NEAR(ear->heard[0] - restedAt, 0.1, 0.02) << "told 0.1 s after everything came to rest";
    b.e->runFrames(120);
    EXPECT_EQ(ear->heard.size(), 1u) << "one shot is one end of shot";
}

TEST(DiscBody, AManagerThatIsNoListenerIsNotToldAndAPlainBallIsFreeAgainOnceSlow) {
    Board b = board(false);
    b.striker->HitBall(1, 0, 20);
    b.striker->canHit = false;
    b.e->runFrames(60 * 10);
    EXPECT_TRUE(b.striker->canHit);
    EXPECT_NE(b.e->findPath("Manager"), nullptr);

    // This body gets no player tag, no manager and an empty Allballs list, so its own speed is all
    // that can hold it back.
    auto& ball = b.other->gameObject().addComponent<kit::DiscBody>();
    ball.rig = b.other;
    b.e->runFrames(1);
    ball.HitBall(0, 1, 20);
    ball.canHit = false;
    b.e->runFrames(60 * 10);
    EXPECT_TRUE(ball.canHit) << "a ball that is no striker waits on nothing";
    EXPECT_EQ(b.other->speed(), 0);
}

} // namespace
