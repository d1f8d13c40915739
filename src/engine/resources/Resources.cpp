#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fb {
namespace {

namespace fs = std::filesystem;

std::optional<std::string>& rootOverride() {
    static std::optional<std::string> dir;
    return dir;
}

// A name is taken apart lexically: absolute names and names whose normal form climbs above the root
// ("..", "a/../../b") leave it. Returns the normal relative form ("" for the root itself).
std::optional<fs::path> inside(const std::string& name) {
    const fs::path p(name);
    if (p.has_root_name() || p.has_root_directory()) return std::nullopt;
    fs::path normal = p.lexically_normal();
    if (normal == ".") return fs::path();
    for (const auto& part : normal)
        if (part == "..") return std::nullopt;
    // "Courses/" normalises to "Courses/" with an empty last part; the folder is meant.
    if (!normal.empty() && normal.filename().empty()) normal = normal.parent_path();
    return normal;
}

// Editor and version-control leftovers (".gitkeep", ".DS_Store") are no resources.
bool isResourceFile(const fs::directory_entry& e) {
    std::error_code ec;
    const std::string file = e.path().filename().string();
    return !file.empty() && file.front() != '.' && e.is_regular_file(ec);
}

// The regular files of a folder, sorted by file name; empty when the folder is missing.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (isResourceFile(*it)) files.push_back(it->path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

const std::string& Resources::programFolder() {
    static const std::string dir = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    return dir;
}

std::string Resources::defaultAssets(const std::string& exeDir) {
    if (!exeDir.empty()) {
        const fs::path installed = (fs::path(exeDir) / ".." / "share" / "flickboard").lexically_normal();
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return FB_ASSETS_DIR;
}

std::string Resources::root() {
    std::string assets;
    if (rootOverride())
        assets = *rootOverride();
    else if (const char* env = std::getenv("FLICKBOARD_ASSETS"); env && *env)
        assets = env;
    else
        assets = defaultAssets(programFolder());
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(assets) / "Resources", ec);
    if (ec) dir = fs::path(assets) / "Resources";
    return dir.lexically_normal().string();
}

void Resources::setRoot(const std::string& assetsDir) {
    if (assetsDir.empty())
        rootOverride().reset();
    else
        rootOverride() = assetsDir;
}

std::vector<std::string> Resources::list(const std::string& folder) {
    std::vector<std::string> out;
    const auto rel = inside(folder);
    if (!rel) {
        Log::warn("Resources: folder \"" + folder + "\" lies outside the resource root; listing nothing");
        return out;
    }
    for (const auto& file : filesIn(fs::path(root()) / *rel))
        out.push_back((*rel / file.stem()).generic_string());
    // Sorted by name, not file name ("a.txt" before "a-b.txt"); "Intro.txt" and "Intro.json" name it once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> Resources::names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& name : list(folder))
        out.push_back(fs::path(name).filename().string());
    return out;
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    const auto rel = inside(name);
    if (!rel || rel->empty()) {
        Log::warn("Resources: \"" + name + "\" lies outside the resource root; not loaded");
        return std::nullopt;
    }
    const fs::path dir = fs::path(root()) / rel->parent_path();
    const fs::path wanted = rel->filename();
    std::optional<fs::path> found;
    int matches = 0;
    for (const auto& file : filesIn(dir)) {
        // An exact file name wins; otherwise the first file, by name, whose stem matches.
        if (file == wanted) {
            found = file;
            matches = 1;
            break;
        }
        if (file.stem() == wanted && matches++ == 0) found = file;
    }
    if (!found) {
        Log::warn("Resources: no resource \"" + name + "\" under " + root());
        return std::nullopt;
    }
    if (matches > 1)
        Log::warn("Resources: \"" + name + "\" matches several files; loading " + (dir / *found).string());
    std::ifstream in(dir / *found, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        Log::warn("Resources: cannot read " + (dir / *found).string() + "; not loaded");
        return std::nullopt;
    }
    return text;
}

} // namespace fb
