#pragma once

namespace fbtest {

/// While an instance lives, every SQLite connection opened in this process goes through a file layer
/// that behaves like the system's own until full() is switched on; from then every write and every
/// growth of a file fails as on a device with no space left (SQLITE_FULL, errno ENOSPC). Opening and
/// reading keep working, as they do on a real full disk.
///
/// One instance at a time; connections must be closed before it goes.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void full(bool on);
};

} // namespace fbtest
