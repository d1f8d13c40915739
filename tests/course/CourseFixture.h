/*
 * Shared set-up for the course tests: it builds an engine with the menu and game scenes, writes
 * the profile keys that choose course and players, and opens the game. The helpers after it find
 * the manager and read texts by path from the running scene.
 */
#pragma once
#include "course/CourseDisplay.h"
#include "course/CourseManager.h"
#include "course/CourseMenu.h"
#include "course/CourseShot.h"
#include "engine/core/Engine.h"
#include "scenes/CourseScenes.h"
#include "services/StoredKeys.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace coursetest {

namespace keys = services::keys;

/// An engine with the course's two scenes, "Menu" and "Game", by name.
inline std::unique_ptr<fb::Engine> courseEngine() {
    auto e = fbtest::makeEngine();
    e->addScene("Menu", scenes::buildCourseMenu);
    e->addScene("Game", scenes::buildCourseGame);
    return e;
}

/// The course scene opened on `course` with `names` (multiplayer when more than one, or when `multi`).
inline std::unique_ptr<fb::Engine> openGame(const std::string& course, const std::vector<std::string>& names,
                                            bool multi = true) {
    auto e = courseEngine();
    // The keys go in before the scene opens, because the game takes its course, players and names
    // from them as it starts.
    e->profile().setString(keys::Course, course);
    e->profile().setInt(keys::IsMultiplayer, multi ? 1 : 0);
    e->profile().setInt(keys::PlayerCount, static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        e->profile().setString(keys::coursePlayerName(static_cast<int>(i)), names[i]);
    e->openScene(e->sceneIndex("Game"));
    // Gives the scene's components time to start before a test reads them.
    e->runFrames(2);
    return e;
}

inline course::CourseManager& manager(fb::Engine& e) {
    auto* gm = e.findObjectOfType<course::CourseManager>();
    EXPECT_NE(gm, nullptr);
    return *gm;
}

inline std::string text(fb::Engine& e, const std::string& path) {
    fb::GameObject* o = e.findPath(path);
    auto* t = o ? o->getComponent<fb::ui::Text>() : nullptr;
    // A missing object or text comes back as a message holding the path, so a failed comparison
    // tells which path was wrong.
    return t ? t->text : "<missing " + path + ">";
}

} // namespace coursetest
