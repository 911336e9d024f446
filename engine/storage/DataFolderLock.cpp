#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// 0 when the lock is taken; otherwise errno (EWOULDBLOCK: another holds it).
int TryLock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / FileName;
    // Close-on-exec: a child the game starts must not keep the folder locked after the game ends.
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        const int err = errno;
        if (err == EROFS || err == EACCES || err == EPERM)
            _error = "the data folder \"" + folder.string() + "\" is not writable (" + std::strerror(err) + ")";
        else
            _error = "cannot open the lock file " + file.string() + ": " + std::strerror(err);
        return;
    }
    // The file first, so that two games started together meet on the same lock first.
    int err = TryLock(_fd);
    if (err == 0) {
        _folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        err = _folderFd < 0 ? errno : TryLock(_folderFd);
        // A folder that cannot be opened or locked (NFS emulates flock with write locks, which a
        // folder opened for reading cannot take) leaves the file's lock alone, as before.
        if (err != 0 && err != EWOULDBLOCK) {
            if (_folderFd >= 0) ::close(_folderFd);
            _folderFd = -1;
            err = 0;
        }
    }
    if (err == 0) {
        _status = Status::Held;
        return;
    }
    if (err == EWOULDBLOCK)
        _status = Status::Busy;
    else
        _error = "cannot lock " + file.string() + ": " + std::strerror(err);
    if (_folderFd >= 0) ::close(_folderFd);
    ::close(_fd);
    _folderFd = _fd = -1;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor releases its flock.
    if (_folderFd >= 0) ::close(_folderFd);
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
