#pragma once
// An SQLite VFS in front of the platform's one that can act as a full disk,
// so the full-disk behaviour is tested on every machine, not only where a
// small tmpfs can be mounted. While full, a write that would grow a file
// fails with SQLITE_FULL and a -shm that would grow fails with
// SQLITE_IOERR_SHMSIZE, as a full tmpfs answers; creating an empty file,
// reading, and writing inside a file's current size still work. It is the
// default VFS while it lives, so the code under test uses it unknowingly.
// One at a time; close every connection before it goes.

#include <sqlite3.h>

class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    bool Installed() const { return installed_; }
    void SetFull(bool full);
    // Writes refused since the disk last became full.
    int Refused() const;

private:
    sqlite3_vfs vfs_{};
    bool installed_ = false;
};
