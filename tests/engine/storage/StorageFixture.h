#pragma once

// A fresh directory per test, and the few file helpers the storage tests share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace StorageTest {

/// Bytes of a file, for asserting that a refused file was left exactly as it was.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the file's contents with `bytes`.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Gives each test its own empty directory under the system temp folder, removed afterwards.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ondelle-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    const std::filesystem::path& Dir() const { return _dir; }
    std::filesystem::path SavePath() const { return _dir / "save.db"; }
    std::filesystem::path PrefsPath() const { return _dir / "prefs.db"; }

private:
    std::filesystem::path _dir;
};

}  // namespace StorageTest
