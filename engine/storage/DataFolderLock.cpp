#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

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
    int rc;
    do {
        rc = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        _status = Status::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        _status = Status::Busy;
    } else {
        _error = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(_fd);
    _fd = -1;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the flock
}

}  // namespace engine
