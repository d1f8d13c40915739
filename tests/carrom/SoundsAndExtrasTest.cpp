/*
 * Checks what the match plays and how the camera flies in and out. The sound cases trigger an
 * operation, a collision handler or a real shot, then read either the audio system's record of
 * plays or the clip and volume left on a source. The camera case runs both flights and checks the
 * projection and the place where each ends.
 */
#include "CarromFixture.h"

#include "carrom/CameraAnimation.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/physics2d/Collision2D.h"
#include "kit/SoundControl.h"

using carromtest::Match;

namespace {

TEST(MatchSounds, EachOperationPlaysItsClipOnItsSource) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    auto& s = *kit::SoundControl::instance;
    s.PlaySuccessSound();
    s.PlayFailedSound();
    s.PlayBallHitSound();
    s.PlayWallHitSound();
    auto* audio = m.e().findSystem<fb::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Rows stand in the order of the four calls above, since they are compared with the record by
    // index. The exact size check also means that opening the scene may not add a play of its own.
    struct Row {
        const char* clip;
        const char* source;
        bool oneShot;
    } rows[] = {{fb::SoundBank::PocketDrop, "SoundManager/PocketAudio", false},
                {fb::SoundBank::FoulBuzz, "SoundManager/PocketAudio", false},
                {fb::SoundBank::DiscClick, "SoundManager/CollisionAudio", false},
                {fb::SoundBank::WallKnock, "SoundManager/CollisionAudio", true}};
    ASSERT_EQ(audio->played().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(audio->played()[i].clip, rows[i].clip);
        EXPECT_EQ(audio->played()[i].source, rows[i].source);
        EXPECT_EQ(audio->played()[i].oneShot, rows[i].oneShot) << rows[i].clip;
    }
}

TEST(MatchSounds, AFastWallContactIsLouderThanADiscContactAtTheSameSpeed) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    kit::DiscBody& disc = *m.obj("Discs/White1").getComponent<kit::DiscBody>();
    fb::Collision2D wall;
    wall.tag = "Wall";
    // The handler gets hand-made contacts, so no physics is involved. At speed 4 the wall gives
    // 0.5 and the disc 4/9, about 0.44.
    wall.speed = 4;
    disc.onCollisionEnter2D(wall);
    EXPECT_FLOAT_EQ(disc.thisAudioSouce->volume(), 0.5f);
    EXPECT_EQ(disc.thisAudioSouce->clip()->name(), fb::SoundBank::WallKnock);
    fb::Collision2D other;
    other.tag = "BlackDisc";
    other.speed = 4;
    disc.onCollisionEnter2D(other);
    EXPECT_FLOAT_EQ(disc.thisAudioSouce->volume(), 4.0f / 9);
    EXPECT_EQ(disc.thisAudioSouce->clip()->name(), fb::SoundBank::DiscClick);
}

TEST(MatchSounds, TheRollingSoundFollowsTheStrikersSpeedAndPausesAtRest) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.input().ShootStriker(1, 0, 4);
    m.e().runFrames(2);
    auto& src = *kit::SoundControl::instance->CollisionAudioSource;
    // The volume is a fifth of the speed, capped at 1: speed 3 gives 0.6, and 5 or more gives 1.
    // The tolerance allows for the speed changing between the volume update and this reading.
    EXPECT_NEAR(src.volume(), std::min(1.0f, m.strikerDisc().rig->speed() / 5), 0.05f);
    ASSERT_TRUE(m.runUntil([&] { return m.strikerDisc().canHit; }, 10));
    EXPECT_FALSE(src.isPlaying());
}

TEST(CameraAnimation, FliesInToItsRestingPlaceAndTurnsOrthographic) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    fb::GameObject& cam = m.obj("Main Camera");
    auto& anim = *cam.getComponent<carrom::CameraAnimation>();
    auto& camera = *cam.getComponent<fb::Camera>();
    anim.StarLeveltAnim();
    EXPECT_TRUE(anim.IsStart);
    EXPECT_FALSE(camera.orthographic);
    EXPECT_EQ(anim.target.get(), m.e().findWithTag("_ball_disc"));
    EXPECT_TRUE(fb::Vec3::approxEqual(cam.transform().position(), anim.target->transform().position()));
    m.e().runFrames(10);
    // Ten steps take z from -1 to -3.5. The step belongs to the frame, not to elapsed time, so the
    // flight to -10 takes 36 frames.
    EXPECT_NEAR(cam.transform().position().z, -1 - 10 * 0.25f, 1e-4) << "0.25 units a frame";
    ASSERT_TRUE(m.runUntil([&] { return !anim.IsStart; }, 2));
    EXPECT_TRUE(camera.orthographic);
    EXPECT_TRUE(fb::Vec3::approxEqual(cam.transform().position(), {0, 0, -10}));

    // The way back starts from the resting place and ends on the target, with perspective switched
    // on at once.
    anim.EndLeveltAnim();
    EXPECT_TRUE(anim.Isend);
    EXPECT_FALSE(camera.orthographic);
    ASSERT_TRUE(m.runUntil([&] { return !anim.Isend; }, 2));
    EXPECT_TRUE(fb::Vec3::approxEqual(cam.transform().position(), anim.target->transform().position()));
}

} // namespace
