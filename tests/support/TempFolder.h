#pragma once
#include <filesystem>
#include <string>

namespace fbtest {

/// A fresh, empty folder under the test run's temporary folder, unique to this object (mkdtemp), and
/// removed with everything in it when the object goes. Tests that run side by side (ctest -j) or twice in
/// one program never share one.
///
/// Hazard: the folder goes with the object, so keep it alive for as long as anything (an engine, a child
/// process, an environment variable) may still write there: declare it before what uses it.
class TempFolder {
public:
    /// `prefix` starts the folder's name, to tell whose folder a leftover is.
    explicit TempFolder(const std::string& prefix = "fb");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The path of `name` inside the folder (nothing is created).
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    /// The same as a string, for APIs and command lines that take one.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace fbtest
