#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fb {

/// The shipped text resources under assets/Resources (the "Courses" folder of the course game, design
/// tables). The root is <assets>/Resources, where the assets folder is, first found: the one given to
/// setRoot, $FLICKBOARD_ASSETS, the installed <exe dir>/../share/flickboard, and FB_ASSETS_DIR of the
/// build (the source tree's assets/, for runs from the build folder).
/// Names given and returned are relative to the Resources root, without the file extension.
class Resources {
public:
    /// Root folder of the resources (absolute path).
    static std::string root();
    /// The assets folder when neither setRoot nor $FLICKBOARD_ASSETS names one, for a program in
    /// `exeDir`: `exeDir`/../share/flickboard when that folder exists (an installed game), else
    /// FB_ASSETS_DIR. An empty `exeDir` (not known) gives FB_ASSETS_DIR.
    static std::string defaultAssets(const std::string& exeDir);
    /// The folder of the running program; empty where /proc/self/exe is missing (not Linux).
    static const std::string& programFolder();
    /// Sets the folder that holds "Resources" (it wins over $FLICKBOARD_ASSETS); "" returns to the default.
    /// Main thread only, like every call here.
    static void setRoot(const std::string& assetsDir);

    /// Names of the text resources in `folder` ("Courses" -> {"Courses/Beginner", ...}), sorted; empty
    /// when the folder is missing. Only regular files are listed, and no hidden ones (".gitkeep"); files
    /// that differ only in extension give one name. Names that would leave the root ("..", absolute
    /// paths) list nothing. "" lists the root itself.
    static std::vector<std::string> list(const std::string& folder);
    /// Just the file names without extension ("Beginner"), sorted.
    static std::vector<std::string> names(const std::string& folder);
    /// The text of one resource by name ("Courses/Beginner"), any extension (an exact file name wins;
    /// among several extensions the first file name in sorted order); nothing (with a log line) when
    /// missing or outside the root. The check is on the name: a symbolic link placed inside the root
    /// by whoever ships the assets is followed.
    static std::optional<std::string> loadText(const std::string& name);
};

} // namespace fb
