#pragma once
// One running game per data folder. Two games on one folder would each read the save file, then
// overwrite what the other wrote (hearts earned in one window vanish when the other quits), so
// the program takes an exclusive flock on "ondelle.lock" in the folder before opening any store.
// The kernel drops the lock when the process ends however it ends, so a killed game never leaves
// a stale lock behind; the file itself stays (removing it would race a game starting meanwhile).
// The folder itself is locked as well: someone may delete "ondelle.lock" while a game runs, and a
// second game would then lock a new file of that name. The folder cannot be replaced while the
// first game's files stay in it, so its lock still stops the second game.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Status {
        Held,    // this object holds the lock until it is destroyed
        Busy,    // another open of the lock file (another game) holds it
        Failed,  // the lock file cannot be opened or locked; Error() says why
    };

    /// The lock file's name inside the data folder.
    static inline const std::string FileName = "ondelle.lock";

    /// Tries once, without waiting, to take the lock of `folder` (which must exist).
    explicit DataFolderLock(const std::filesystem::path& folder);
    /// Releases the lock if held.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    [[nodiscard]] Status GetStatus() const { return _status; }
    [[nodiscard]] bool Held() const { return _status == Status::Held; }
    /// Why the lock could not be taken (Failed), naming the lock file; empty otherwise.
    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    int _fd = -1;
    int _folderFd = -1;
    Status _status = Status::Failed;
    std::string _error;
};

}  // namespace engine
