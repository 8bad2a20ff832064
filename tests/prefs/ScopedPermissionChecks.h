#pragma once
// Makes file permission bits bind this process while the object lives, even
// when it runs as root: root otherwise writes into a read-only file or folder
// regardless of its mode. The capabilities that skip the checks are taken
// out of the effective set and put back afterwards (they stay permitted).
// Active() and Why() tell when that was not possible.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class ScopedPermissionChecks {
public:
    ScopedPermissionChecks() {
        if (geteuid() != 0) {
            active_ = true;  // the bits bind already
            return;
        }
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            why_ = std::string("capget failed: ") + std::strerror(errno);
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (syscall(SYS_capset, &header_, reduced) != 0) {
            why_ = std::string("capset failed: ") + std::strerror(errno);
            return;
        }
        dropped_ = true;
        active_ = true;
    }
    ~ScopedPermissionChecks() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

    bool Active() const { return active_; }
    const std::string& Why() const { return why_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool active_ = false;
    std::string why_;
};
