#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fbtest {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
    std::string tmpl = (fs::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary folder from " + tmpl + ": " + std::strerror(errno));
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    // A test may have taken write or search rights away from what it made; give them back so that
    // everything can go.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

} // namespace fbtest
