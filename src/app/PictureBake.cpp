/*
 * Fills a folder with pictures by running the game's own drawing code while PictureCache points at
 * it. bakePictures plays each scene of the build list briefly, then makeVariants requests further
 * art; the returned pictures are dropped, as only what the cache keeps matters. The cache folders
 * must be set before the first scene opens, and the main one is cleared at the end.
 * shippedPictures separately chooses the folder to read from.
 */
#include "app/PictureBake.h"

#include "app/BuildList.h"
#include "carrom/CarromArt.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Profile.h"
#include "kit/EconomyArt.h"
#include "kit/EconomyCatalog.h"
#include "kit/MenuArt.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

/// The pictures no scene opens with: the other portraits, locations, skins, boards, teams and fields.
void makeVariants() {
    using kit::EconomyArt;
    using kit::EconomyCatalog;
    for (int i = 0; i < kit::art::avatarCount(); ++i)
        kit::art::avatar(i);
    for (int i = 0; i < kit::art::locationLooks(); ++i)
        kit::art::locationArt(i);
    kit::art::playerAvatar();
    for (int level = 1; level <= 4; ++level) {
        EconomyArt::coinPile(level);
        EconomyArt::gemPile(level);
    }
    // The list holds plain function pointers, so an icon can join it only if its signature matches
    // the others.
    for (auto* icon : {&EconomyArt::coin, &EconomyArt::gem, &EconomyArt::lock, &EconomyArt::gift,
                       &EconomyArt::star, &EconomyArt::noAds, &EconomyArt::chest, &EconomyArt::rays,
                       &EconomyArt::outline, &EconomyArt::card, &EconomyArt::checkBadge})
        icon();
    // The skins at the sizes the skins screen and the match show them; the boards as the store shows them.
    for (int i = 0; i < EconomyCatalog::skinCount(); ++i)
        for (int px : {96, 256})
            EconomyCatalog::strikerImage(i, px);
    for (int i = 0; i < EconomyCatalog::boardCount(); ++i)
        EconomyCatalog::boardImage(i, 256);
    for (int v = 0; v < carrom::CarromArt::BoardCount; ++v)
        carrom::CarromArt::board(v);
    using soccer::SoccerArt;
    using soccer::TeamArt;
    for (int f = 0; f < SoccerArt::FieldCount; ++f) {
        SoccerArt::picture(SoccerArt::Picture::Pitch, f);
        SoccerArt::picture(SoccerArt::Picture::FieldIcon, f);
    }
    for (int t = 0; t < TeamArt::TeamCount; ++t)
        for (auto which : {TeamArt::Picture::Flag, TeamArt::Picture::UnitTop, TeamArt::Picture::KeeperTop})
            TeamArt::picture(which, t);
}

} // namespace

int bakePictures(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string probe = (fs::path(folder) / ".written").string();
    // create_directories reports no error for a folder that already exists, even a read-only one,
    // so opening a real file proves it can be written. The temporary stream closes before the
    // probe is removed.
    if (ec || !std::ofstream(probe)) {
        std::cerr << "flickboard: cannot bake pictures into " << folder << ": the folder cannot be written\n";
        return 1;
    }
    fs::remove(probe, ec);
    // A build step speaks only of failures (the missing sound card of a build machine is none).
    fb::Log::setConsoleLevel(fb::Log::Level::Error);
    fb::PictureCache::setFolder(folder);
    fb::PictureCache::setShippedFolder("");
    {
        // The inner block destroys the engine and its in-memory profile before the variants are
        // made.
        fb::Engine engine(fb::Profile::open(":memory:"));
        registerScenes(engine);
        engine.system<fb::ads::AdsSdk>().useSimulatedLatency(18);
        for (int i = 0; i < engine.sceneCount(); ++i) {
            engine.openScene(i);
            engine.runFrames(2);
        }
    }
    makeVariants();
    fb::PictureCache::setFolder("");
    return 0;
}

std::string shippedPictures() {
    // getenv gives null only for an unset variable, so an empty value is returned too and skips
    // both fallbacks.
    if (const char* env = std::getenv("FLICKBOARD_PICTURES")) return env;
    if (const std::string& dir = fb::Resources::programFolder(); !dir.empty()) {
        // The ".." is folded as text: a program in /opt/game/bin gives
        // /opt/game/share/flickboard/pictures.
        const fs::path installed =
            (fs::path(dir) / ".." / "share" / "flickboard" / "pictures").lexically_normal();
        std::error_code ec;
        // With an error code, a failed lookup gives false instead of throwing, and the compiled-in
        // folder is used.
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return FB_PICTURES_DIR;
}
