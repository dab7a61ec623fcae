// Every file the route program writes (the .zroute, the bills, the route
// CSV, the window's recovery copy) is written whole or not at all, here.
//
// The new text goes to a staging file in the target's own folder: an
// unnamed one (O_TMPFILE) where the file system has it, so that a killed
// program leaves nothing behind, else a hidden one named
// ".<name>.zemras-part.<pid>.XXXXXX", which the next program to write in
// that folder removes once its writer is gone. A library that writes
// scratch files of its own gets a private folder for them, named the same
// way and removed with what it holds on the same occasions, and when the
// file is committed or dropped. Every write is checked;
// commit() flushes, fsyncs, then puts the file in place with one rename and
// fsyncs the folder. Until then, and on any failure, a file already at the
// path stays byte for byte as it was. A symbolic link at the path stays a
// link: the file it points to is replaced.
//
// Errors are RouteError naming the target, with the reason in Russian
// (FileErrorReason).
#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace zemras::route {

// Why a file operation failed, in Russian for the errors a user meets (a
// full disk, no rights, a read-only disk, a missing folder...), the C
// library's own text for the rest: a fresh system may have no Russian
// messages of the C library.
QString FileErrorReason(int error);

// Whether two names lead to one file (the same device and inode): through
// "./", symbolic and hard links alike. False when either does not exist.
bool SameFile(const QString& a, const QString& b);
// The same for an open descriptor, such as standard output, and a name.
bool SameFile(int descriptor, const QString& path);

// Writes all of data to the descriptor, through short writes and
// interruptions; false with errno set when it could not.
bool WriteAll(int descriptor, const char* data, std::size_t size);

// Removes the named staging files and scratch folders of writers still at
// work. Safe to call from a signal handler: the program is ending and
// nothing it leaves may stay.
void RemoveStagingFilesNow() noexcept;

class AtomicFile {
public:
    // Thrown by write() and commit() once abandon() was called.
    struct Abandoned {};

    // Creates the staging file. Raises RouteError, as every failure here
    // does: "<path>: не удалось записать файл: <reason>".
    explicit AtomicFile(QString path);
    // Without commit(): the staging file goes, the target is untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& path() const { return path_; }

    // Buffered.
    void write(const char* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }

    // For a library that writes only named files: a name under which it
    // opens the staging file afresh. What it writes there replaces anything
    // written with write().
    const std::string& stagingName() const { return stagingName_; }
    // The private folder for such a library's scratch files, in the
    // target's folder (no second copy on another disk), made on the first
    // call. The library must be done with it before commit().
    const std::string& scratchFolder();
    // A failure of such a library: errno as it left it, or else its text.
    [[noreturn]] void fail(int error, const QString& otherwise = {});

    // Everything on the disk, then in place. Raises RouteError.
    void commit();

    // From any thread: the writer gives up at its next write or check.
    void abandon() { abandoned_ = true; }
    void checkAbandoned() const {
        if (abandoned_) throw Abandoned{};
    }

private:
    void flushBuffer();
    void discard() noexcept;
    void removeScratchFolder() noexcept;

    QString path_;        // as given, for messages
    std::string target_;  // the file replaced: the path, a link followed
    std::string folder_;  // the target's folder
    std::string stagingName_;
    int descriptor_ = -1;
    int slot_ = -1;  // the staging file's entry for the signal handlers
    std::string scratchFolder_;
    int scratchSlot_ = -1;
    bool unnamed_ = false;
    bool committed_ = false;
    int error_ = 0;  // the first failure; later writes are refused
    std::string buffer_;
    std::atomic<bool> abandoned_{false};
};

}  // namespace zemras::route
