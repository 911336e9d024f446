// Preloaded into the game to kill it at a chosen write boundary of its save files: just before or
// just after the Nth call of write, pwrite, ftruncate, fsync or fdatasync on a file whose name
// starts with "save.db" or "prefs.db" (the databases and their journals). Used by
// scripts/crash-at-every-write.sh.
//
//   ONDELLE_CRASH_AT=N          the boundary to kill at, counting from 0 (unset: never kill)
//   ONDELLE_CRASH_WHEN=after    kill once the call has returned (default: before it is made)
//   ONDELLE_CRASH_COUNT=FILE    at every boundary, FILE is rewritten with the count so far, so a
//                               run that is not killed leaves the number of boundaries it made
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static atomic_long boundaries;

static int IsSaveFile(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    const char* base = strrchr(target, '/');
    base = base ? base + 1 : target;
    return strncmp(base, "save.db", 7) == 0 || strncmp(base, "prefs.db", 8) == 0;
}

static long KillAt(void) {
    const char* at = getenv("ONDELLE_CRASH_AT");
    return at && *at ? strtol(at, NULL, 10) : -1;
}

static int KillAfter(void) {
    const char* when = getenv("ONDELLE_CRASH_WHEN");
    return when && strcmp(when, "after") == 0;
}

static void RecordCount(long count) {
    const char* path = getenv("ONDELLE_CRASH_COUNT");
    if (!path || !*path) return;
    // Not a save file, so these writes are not boundaries themselves.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int len = snprintf(text, sizeof text, "%ld\n", count);
    ssize_t (*realWrite)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (realWrite && len > 0) (void)realWrite(fd, text, (size_t)len);
    close(fd);
}

// Returns the boundary's number, or -1 when fd is not a save file; kills before the call if asked.
static long Before(int fd) {
    if (!IsSaveFile(fd)) return -1;
    const long index = atomic_fetch_add(&boundaries, 1);
    if (index == KillAt() && !KillAfter()) raise(SIGKILL);
    return index;
}

static void After(long index) {
    if (index < 0) return;
    if (index == KillAt() && KillAfter()) raise(SIGKILL);
    RecordCount(index + 1);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

ssize_t write(int fd, const void* buf, size_t count) {
    const long index = Before(fd);
    const ssize_t rc = REAL("write", ssize_t(*)(int, const void*, size_t))(fd, buf, count);
    After(index);
    return rc;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    const long index = Before(fd);
    const ssize_t rc = REAL("pwrite", ssize_t(*)(int, const void*, size_t, off_t))(fd, buf, count, offset);
    After(index);
    return rc;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    const long index = Before(fd);
    const ssize_t rc = REAL("pwrite64", ssize_t(*)(int, const void*, size_t, off64_t))(fd, buf, count, offset);
    After(index);
    return rc;
}

int ftruncate(int fd, off_t length) {
    const long index = Before(fd);
    const int rc = REAL("ftruncate", int (*)(int, off_t))(fd, length);
    After(index);
    return rc;
}

int ftruncate64(int fd, off64_t length) {
    const long index = Before(fd);
    const int rc = REAL("ftruncate64", int (*)(int, off64_t))(fd, length);
    After(index);
    return rc;
}

int fsync(int fd) {
    const long index = Before(fd);
    const int rc = REAL("fsync", int (*)(int))(fd);
    After(index);
    return rc;
}

int fdatasync(int fd) {
    const long index = Before(fd);
    const int rc = REAL("fdatasync", int (*)(int))(fd);
    After(index);
    return rc;
}
