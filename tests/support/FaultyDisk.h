#pragma once

namespace fbtest {

/// While an instance lives, every SQLite connection opened in this process goes through a file layer
/// that behaves like the system's own, with two faults to switch on:
/// - full(): from then every write and every growth of a file fails as on a device with no space left
///   (SQLITE_FULL, errno ENOSPC). Opening and reading keep working, as they do on a real full disk.
/// - killAt(n): the n-th write or sync of a file from then on kills the process (SIGKILL) just before it
///   reaches the file, as kill -9 at that moment would. What was written before stays in the files, as
///   it does when a process dies. Meant for a child process (fork) that plays one step of the game.
///
/// One instance at a time; connections must be closed before it goes.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void full(bool on);
    /// Kills the process at the n-th write or sync from now (1 the next one); 0 never. Restarts the count.
    void killAt(int n);
    /// Writes and syncs since the last killAt (or since the instance was made).
    int writes() const;
};

} // namespace fbtest
