/*
 * Puts a layer over SQLite's default VFS that passes file work on but, while the full flag is set,
 * refuses and counts whatever would need more space. The constructor looks up the platform's VFS
 * and registers this one as the default. From then on Open gives each new handle the kMethods
 * table, whose functions forward to the platform's handle. The state is shared by the whole
 * process, so use one instance at a time and close its databases before it is destroyed.
 */
#include "tests/prefs/FullDiskVfs.h"

#include <atomic>

namespace {

sqlite3_vfs* real = nullptr;
// Atomic because SQLite may call in from a different thread than the one that switches the flag.
std::atomic<bool> full{false};
std::atomic<int> refused{0};

// Our handle first, the platform's handle right behind it.
struct File {
    // Must stay the first member: SQLite holds a pointer to it, and Inner casts that pointer back
    // to File.
    sqlite3_file base;
    // Points into the same block of memory, so there is nothing to free.
    sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->inner; }

// With a size of 8192, a write ending at 8192 fits, while one ending at 12288 grows the file. A
// size that cannot be read counts as growth, so in doubt the write is refused.
bool Grows(sqlite3_file* file, sqlite3_int64 end) {
    sqlite3_int64 size = 0;
    sqlite3_file* inner = Inner(file);
    return inner->pMethods->xFileSize(inner, &size) != SQLITE_OK || end > size;
}

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Inner(f)->pMethods->xRead(Inner(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Overwriting existing bytes still works on a full disk; only a write past the end fails.
    if (full && Grows(f, offset + amount)) {
        ++refused;
        return SQLITE_FULL;
    }
    return Inner(f)->pMethods->xWrite(Inner(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Shrinking needs no space and passes; only a truncate that would lengthen the file is
    // refused.
    if (full && Grows(f, size)) {
        ++refused;
        return SQLITE_FULL;
    }
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
    if (full && extend) {
        // Only a region that is already there may be mapped.
        const int rc = Inner(f)->pMethods->xShmMap(Inner(f), region, regionSize, 0, out);
        // Without extend, SQLite's contract for a missing region is success with a null pointer.
        // Passing that on would look like success to a caller that asked for the region to be
        // created, so it becomes an error.
        if (rc == SQLITE_OK && *out == nullptr) {
            ++refused;
            return SQLITE_IOERR_SHMSIZE;
        }
        return rc;
    }
    return Inner(f)->pMethods->xShmMap(Inner(f), region, regionSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Inner(f)->pMethods->xFetch(Inner(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Inner(f)->pMethods->xUnfetch(Inner(f), offset, page);
}

// The entries are positional and must follow the order of SQLite's struct. Version 3 announces the
// shared-memory and fetch methods, which forward unchecked, so the platform's handle has to
// provide them as well.
const sqlite3_io_methods kMethods = {
    3,         Close,   Read,     Write,      Truncate, Sync,  FileSize,     Lock,    Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch,     Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // The platform's handle starts one File further on, in the extra room that szOsFile asks
    // SQLite to allocate.
    ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, ours->inner, flags, outFlags);
    // SQLite closes a handle whose pMethods is set, even after a failed open.
    if (ours->inner->pMethods) ours->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return real->xGetLastError(real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

FullDiskVfs::FullDiskVfs() {
    // Must come before registering: afterwards the default would be this VFS itself, and each call
    // would forward to itself without end.
    real = sqlite3_vfs_find(nullptr);
    // Version 2 is the first with xCurrentTimeInt64, which is forwarded below. On this early
    // return nothing is registered.
    if (!real || real->iVersion < 2) return;
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per handle, enough for ours and the platform's together.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs_.mxPathname = real->mxPathname;
    vfs_.zName = "propwash-full-disk";
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    full = false;
    // The 1 makes it the default, so code that opens a database without naming a VFS goes through
    // it. SQLite keeps the address of vfs_, so the object must not move while registered.
    installed_ = sqlite3_vfs_register(&vfs_, 1) == SQLITE_OK;
}

FullDiskVfs::~FullDiskVfs() {
    full = false;
    if (installed_) sqlite3_vfs_unregister(&vfs_);
}

// Each call starts the count afresh, also when switching back to false, so read Refused() before
// that.
void FullDiskVfs::SetFull(bool isFull) {
    refused = 0;
    full = isFull;
}

int FullDiskVfs::Refused() const { return refused; }
