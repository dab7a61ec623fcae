/*
 * Writes a file so that its path shows either the old content or the complete new one. The
 * constructor opens a staging file in the target's own folder, unnamed where the system allows it
 * and named otherwise; write() gathers bytes in a buffer, and commit() syncs them and renames the
 * staging file over the target. Without a commit, discard() drops everything. The first error is
 * kept in the object and raised again by later writes and by commit(). Names that exist on disk
 * are also entered in a process-wide table, from which RemoveStagingFilesNow() deletes them when a
 * signal ends the program.
 */
#include "io/AtomicFile.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "io/QtText.h"

namespace zemras::route {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// StagingName() writes this mark and StagingWriter() searches for it, so both must use the same
// text or leftovers of killed writers would not be recognised.
constexpr const char* kStagingMark = ".zemras-part.";

// --- Staging files the signal handlers remove ------------------------------

// A fixed table, so that a handler reads it without locks or allocation.
enum StagingState { kFree, kBeingFilled, kStagingFile, kScratchFolder };
// An entry goes from kFree through kBeingFilled to its kind. A handler acts on the last two states
// only, so it does not read a path that is still being copied.
struct StagingEntry {
    std::atomic<int> state{kFree};
    char path[4096];
};
StagingEntry gStaging[32];

// Callers register a name before creating it: a signal between the two steps then finds an entry
// whose removal merely fails, rather than a file nobody knows of. A path too long for an entry, or
// a full table, gives -1.
int RememberStaging(const std::string& path, StagingState kind = kStagingFile) {
    for (int k = 0; k < static_cast<int>(std::size(gStaging)); ++k) {
        StagingEntry& entry = gStaging[k];
        int free = kFree;
        if (path.size() >= sizeof entry.path || !entry.state.compare_exchange_strong(free, kBeingFilled)) continue;
        std::memcpy(entry.path, path.c_str(), path.size() + 1);
        entry.state.store(kind, std::memory_order_release);
        return k;
    }
    return -1;  // a later run removes it, should this program be killed
}

// Takes -1 as well, so callers can release a slot without asking whether one was obtained.
void ForgetStaging(int slot) {
    if (slot >= 0) gStaging[slot].state.store(kFree, std::memory_order_release);
}

// Removes a scratch folder (the name, from the folder at) with the files in
// it, by calls a signal handler may make. Files that another thread makes
// meanwhile go on the next pass; once the folder is gone none can be made.
void RemoveScratchFolder(int at, const char* name) noexcept {
    // The bound keeps a folder that cannot be emptied, such as one holding a subfolder, from
    // looping forever.
    for (int pass = 0; pass < 100; ++pass) {
        // O_NOFOLLOW refuses a symbolic link under this name, so files of the folder it points to
        // are not deleted.
        const int folder = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) return;
        alignas(dirent64) char entries[4096];
        long size = 0;
        while ((size = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
            for (long offset = 0; offset < size;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                const char* file = entry->d_name;
                const bool dots = file[0] == '.' && (file[1] == '\0' || (file[1] == '.' && file[2] == '\0'));
                if (!dots) unlinkat(folder, file, 0);
                // Records vary in length, so the step to the next one comes from the record
                // itself.
                offset += entry->d_reclen;
            }
        }
        close(folder);
        if (unlinkat(at, name, AT_REMOVEDIR) == 0 || errno != ENOTEMPTY) return;
    }
}

// --- Names -------------------------------------------------------------------

std::pair<std::string, std::string> FolderAndName(const std::string& path) {
    // "a/b.csv" gives "a" and "b.csv", "b.csv" gives "." and "b.csv", "/b.csv" gives "/" and
    // "b.csv"; a path ending in a slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The file a symbolic link at the path finally leads to; the path itself
// when it is no link.
std::string FollowLinks(std::string path) {
    // The limit ends a circle of links. A link whose target does not exist yet still resolves to
    // that target's name, because lstat() fails only on the next round.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        std::string link(4096, '\0');
        const ssize_t size = readlink(path.c_str(), link.data(), link.size());
        // A result that fills the whole buffer may have been cut short, so it is not followed.
        if (size <= 0 || static_cast<std::size_t>(size) >= link.size()) break;
        link.resize(static_cast<std::size_t>(size));
        // A relative link counts from the folder of the link: "/a/b.csv" leading to "../c.csv"
        // becomes "/a/../c.csv".
        path = link.front() == '/' ? link : FolderAndName(path).first + '/' + link;
    }
    return path;
}

// A staging name of this process: ".<name>.zemras-part.<pid>.<six letters>",
// the name cut short (on a character's boundary) so that it stays a valid
// file name.
std::string StagingName(const std::string& name, unsigned attempt) {
    // The limit is in bytes. For one Latin letter followed by 60 two-byte Cyrillic ones, byte 100
    // is the second half of a letter, so one more byte is dropped and 99 remain.
    std::string shown = name.substr(0, 100);
    while (!shown.empty() && shown.size() < name.size() &&
           (static_cast<unsigned char>(name[shown.size()]) & 0xC0) == 0x80)
        shown.pop_back();
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto mix = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ULL);
    std::string tail;
    for (int k = 0; k < 6; ++k) {
        tail += kLetters[mix % 36];
        mix /= 36;
    }
    return '.' + shown + kStagingMark + std::to_string(getpid()) + '.' + tail;
}

// The writer's process of a staging name, 0 when the name is no staging
// name.
pid_t StagingWriter(const char* name) {
    if (name[0] != '.') return 0;
    // The last mark counts, since the file's own name may contain the same text.
    // ".bill.csv.zemras-part.4121.k3x9ab" gives 4121.
    const char* mark = std::strstr(name, kStagingMark);
    if (mark == nullptr) return 0;
    while (const char* later = std::strstr(mark + 1, kStagingMark)) mark = later;
    const char* digits = mark + std::strlen(kStagingMark);
    pid_t pid = 0;
    const char* p = digits;
    for (; *p >= '0' && *p <= '9' && p - digits < 10; ++p) pid = pid * 10 + (*p - '0');
    if (p == digits || *p != '.' || std::strlen(p + 1) != 6) return 0;
    return pid;
}

// Staging files and scratch folders of writers that were killed: their
// processes are gone.
void RemoveDeadStaging(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = StagingWriter(entry->d_name);
        // Only ESRCH proves that the process is gone; EPERM means it runs under another user, and
        // its files must stay.
        if (writer <= 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) continue;
        // unlinkat() without flags fails on a folder, which is how a scratch folder gets to the
        // second call.
        if (unlinkat(dirfd(dir), entry->d_name, 0) != 0) RemoveScratchFolder(dirfd(dir), entry->d_name);
    }
    closedir(dir);
}

bool HasUnnamedFiles() {
    // An unnamed file is linked into place through its /proc name.
    static const bool proc = access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// Follows symbolic links, so both SameFile() functions compare the files that links lead to.
bool StatOf(const QString& path, struct stat& status) {
    return stat(QFile::encodeName(path).constData(), &status) == 0;
}

}  // namespace

QString FileErrorReason(int error) {
    switch (error) {
    case ENOSPC: return QStringLiteral("нет места на диске");
    case EDQUOT: return QStringLiteral("превышена дисковая квота");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case ENOENT: return QStringLiteral("нет такого файла или папки");
    case ENOTDIR: return QStringLiteral("часть пути — не папка");
    case EISDIR: return QStringLiteral("это папка");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EFBIG: return QStringLiteral("файл слишком велик");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Device and inode together identify a file, so hard links match too. A path that cannot be
// examined, such as an output not yet created, matches nothing.
bool SameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    return StatOf(a, first) && StatOf(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool SameFile(int descriptor, const QString& path) {
    struct stat first {
    }, second{};
    return fstat(descriptor, &first) == 0 && StatOf(path, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// write() may take only part of the data or be interrupted by a signal, hence the loop. On false,
// errno still holds the reason for the caller.
bool WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Uses only calls allowed in a signal handler and leaves the entries as they are. Unnamed staging
// files need no entry: the system frees them when the process ends.
void RemoveStagingFilesNow() noexcept {
    for (StagingEntry& entry : gStaging) {
        const int state = entry.state.load(std::memory_order_acquire);
        if (state == kStagingFile) unlink(entry.path);
        if (state == kScratchFolder) RemoveScratchFolder(AT_FDCWD, entry.path);
    }
}

AtomicFile::AtomicFile(QString path) : path_(std::move(path)) {
    target_ = FollowLinks(QFile::encodeName(path_).toStdString());
    std::string name;
    std::tie(folder_, name) = FolderAndName(target_);
    auto refuse = [this](int error) {
        throw FileError(path_, QStringLiteral("не удалось записать файл: %1").arg(FileErrorReason(error)));
    };
    if (name.empty()) refuse(EISDIR);
    RemoveDeadStaging(folder_);

    if (HasUnnamedFiles()) {
        // The staging file must be on the target's file system, or the final rename would fail;
        // hence the target's folder.
        descriptor_ = open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            unnamed_ = true;
            // This name lets code that opens files by path, such as the workbook library, reach
            // the unnamed file while the descriptor is open.
            stagingName_ = "/proc/self/fd/" + std::to_string(descriptor_);
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            refuse(errno);
        }
    }
    // Skipped when an unnamed file was opened. O_EXCL makes a taken name fail with EEXIST, the one
    // error worth another attempt.
    for (unsigned attempt = 0; descriptor_ < 0; ++attempt) {
        stagingName_ = folder_ + '/' + StagingName(name, attempt);
        slot_ = RememberStaging(stagingName_);
        descriptor_ = open(stagingName_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) break;
        const int error = errno;
        ForgetStaging(std::exchange(slot_, -1));
        if (error != EEXIST || attempt > 100) refuse(error);
    }
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() noexcept {
    removeScratchFolder();
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    // An unnamed file vanishes with its descriptor, and after a commit the staging name no longer
    // belongs to this object.
    if (!unnamed_ && !committed_) unlink(stagingName_.c_str());
    ForgetStaging(std::exchange(slot_, -1));
}

const std::string& AtomicFile::scratchFolder() {
    const std::string name = FolderAndName(target_).second;
    // The folder is made on the first call; later calls skip the loop and return the same path.
    for (unsigned attempt = 0; scratchFolder_.empty(); ++attempt) {
        std::string folder = folder_ + '/' + StagingName(name, attempt);
        scratchSlot_ = RememberStaging(folder, kScratchFolder);
        if (mkdir(folder.c_str(), 0700) == 0) {
            scratchFolder_ = std::move(folder);
            break;
        }
        const int error = errno;
        ForgetStaging(std::exchange(scratchSlot_, -1));
        if (error != EEXIST || attempt > 100) fail(error);
    }
    return scratchFolder_;
}

void AtomicFile::removeScratchFolder() noexcept {
    if (!scratchFolder_.empty()) RemoveScratchFolder(AT_FDCWD, scratchFolder_.c_str());
    scratchFolder_.clear();
    ForgetStaging(std::exchange(scratchSlot_, -1));
}

void AtomicFile::fail(int error, const QString& otherwise) {
    // The first error wins, so later failures caused by it do not hide the reason. fail(0, text)
    // stores EIO but shows the text, while a following write() reports EIO's own message.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    const QString reason = error != 0 || otherwise.isEmpty() ? FileErrorReason(error_) : otherwise;
    throw FileError(path_, QStringLiteral("не удалось записать файл: %1").arg(reason));
}

void AtomicFile::flushBuffer() {
    if (!WriteAll(descriptor_, buffer_.data(), buffer_.size())) fail(errno);
    buffer_.clear();
}

void AtomicFile::write(const char* data, std::size_t size) {
    checkAbandoned();
    if (error_ != 0) fail(error_);
    // With 60000 bytes waiting, 10000 more exceed 65536: the 60000 are written out and the 10000
    // start a new buffer. A piece of 70000 would go straight to the file after the flush, keeping
    // the order of bytes.
    if (buffer_.size() + size > kBufferSize) {
        flushBuffer();
        if (size >= kBufferSize) {
            if (!WriteAll(descriptor_, data, size)) fail(errno);
            return;
        }
    }
    buffer_.append(data, size);
}

void AtomicFile::commit() {
    checkAbandoned();
    // Raises a failure that a caller of write() had to swallow, as the PDF's device does, before
    // the target is touched.
    if (error_ != 0) fail(error_);
    removeScratchFolder();
    flushBuffer();
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        fchmod(descriptor_, old.st_mode & 07777);  // the file keeps its rights
    }
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on an incomplete file.
    if (fsync(descriptor_) != 0) fail(errno);

    std::string staged = stagingName_;
    if (unnamed_) {
        const std::string name = FolderAndName(target_).second;
        for (unsigned attempt = 0;; ++attempt) {
            staged = folder_ + '/' + StagingName(name, attempt);
            slot_ = RememberStaging(staged);
            // linkat() cannot replace an existing file, so the unnamed file first gets a staging
            // name and is then renamed. AT_SYMLINK_FOLLOW links the file behind the /proc entry
            // instead of the entry itself.
            if (linkat(AT_FDCWD, stagingName_.c_str(), AT_FDCWD, staged.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
            const int error = errno;
            ForgetStaging(std::exchange(slot_, -1));
            if (error != EEXIST || attempt > 100) fail(error);
        }
    }
    // Comes after the linking, which needs the open descriptor. The exchange keeps discard() from
    // closing the number a second time.
    const int closed = close(std::exchange(descriptor_, -1));
    const int closeError = errno;
    if (closed != 0 || rename(staged.c_str(), target_.c_str()) != 0) {
        const int error = closed != 0 ? closeError : errno;
        // Removed here because discard() does not unlink anything for an unnamed file, though it
        // has a name by now.
        unlink(staged.c_str());
        ForgetStaging(std::exchange(slot_, -1));
        fail(error);
    }
    // From here the new file is in place, so a failed sync of the folder raises no error.
    committed_ = true;
    ForgetStaging(std::exchange(slot_, -1));
    const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);  // the rename itself on the disk
        close(folder);
    }
}

}  // namespace zemras::route
