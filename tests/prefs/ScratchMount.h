#pragma once
// A tmpfs of a given size mounted on a new folder for one test, to give the
// store a disk that really fills up or really turns read-only. The test
// process first moves into a mount namespace of its own, so a test that dies
// leaves no mount behind on the machine. Needs the right to mount (root or
// CAP_SYS_ADMIN); Mounted() and Why() tell when that was missing.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class ScratchMount {
public:
    ScratchMount(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        if (!PrivateMounts()) return;
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            why_ = "cannot create " + folder_.string() + ": " + ec.message();
            return;
        }
        if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) != 0) {
            why_ = "cannot mount a " + size + " tmpfs on " + folder_.string() + ": " + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ScratchMount() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Takes every free byte with a filler file; returns how many it took.
    size_t Fill() {
        const int fd = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return 0;
        const std::vector<char> block(512, 'f');
        size_t taken = 0;
        ssize_t n;
        while ((n = write(fd, block.data(), block.size())) > 0) taken += static_cast<size_t>(n);
        close(fd);
        return taken;
    }
    void Unfill() {
        std::error_code ec;
        std::filesystem::remove(folder_ / "filler", ec);
    }
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    bool PrivateMounts() {
        static const std::string failure = [] {
            if (unshare(CLONE_NEWNS) != 0) return std::string("cannot make a mount namespace: ") + std::strerror(errno);
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make mounts private: ") + std::strerror(errno);
            return std::string();
        }();
        why_ = failure;
        return failure.empty();
    }

    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};
