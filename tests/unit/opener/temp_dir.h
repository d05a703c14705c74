/*
 * Gives each test a fresh directory under the system temporary directory, created by mkdtemp and
 * removed recursively when the object is destroyed; operator/ joins a relative name onto it as a
 * string.
 */
#pragma once

// A fresh folder under the system's temporary folder, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace keel::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "keel-opener-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        // Made canonical, so expected paths match paths the code under test has resolved.
        path_ = std::filesystem::canonical(pattern);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace keel::testing
