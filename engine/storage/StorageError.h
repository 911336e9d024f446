#pragma once

// The errors of the save file and the preferences store. Every message names the file and, where
// there is one, the key, because the one fatal path of the game (an unreadable save file) shows the
// message as it stands and the player has to know which file to move away.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

/// Base of every storage failure (open, read, write, delete); also thrown as-is for I/O errors.
class StorageError : public std::runtime_error {
public:
    /// Error about `path`, and about `key` when it is not empty; `message` is the full text.
    StorageError(std::filesystem::path path, std::string key, const std::string& message)
        : std::runtime_error(message), _path(std::move(path)), _key(std::move(key)) {}

    /// The file the error is about.
    const std::filesystem::path& Path() const noexcept { return _path; }
    /// The key the error is about; empty for errors about the whole file.
    const std::string& Key() const noexcept { return _key; }

private:
    std::filesystem::path _path;
    std::string _key;
};

/// A read without a default found no record under the key.
class MissingKeyError : public StorageError {
public:
    using StorageError::StorageError;
};

/// The record under the key holds a value of another type than the one asked for.
class WrongTypeError : public StorageError {
public:
    using StorageError::StorageError;
};

/// The file, or a record in it, is not what this store writes; the file has been left untouched.
class CorruptFileError : public StorageError {
public:
    using StorageError::StorageError;
};

}  // namespace engine
