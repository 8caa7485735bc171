#include "shell/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::size_t CopyBufferSize = 1 << 16;

// ---- Types -----------------------------------------------------------------------------------

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

// ---- Private helpers -------------------------------------------------------------------------

// The permissions a file created by an ordinary open would get.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies everything `from` holds to `to`; false with errno set on a failed read or write.
bool CopyContents(int from, int to) {
    std::vector<char> buffer(CopyBufferSize);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

// The file a write really goes to: a symbolic link is followed, so that the link stays.
std::string WriteTarget(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string target = real;
    std::free(real);
    return target;
}

// Whether an existing file may be written; errno when not. A missing file may be created.
int RefusalOfExisting(const std::string& target, bool& exists, mode_t& mode) {
    struct stat info;
    exists = false;
    if (stat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    exists = true;
    mode = info.st_mode & 07777;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

FileWriteOutcome WriteFileSafely(const std::string& path, const std::string& text, FileWrite how) {
    FileWriteOutcome outcome;
    const std::string target = WriteTarget(path);
    const std::string folder = FolderOf(target);

    Descriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0) {
        outcome.OpenError = errno;
        return outcome;
    }
    // Another program writing to the same folder waits here; without the lock one of two
    // appends could copy the file before the other renamed its new version into place. A file
    // system without locks still gets its writes, only without the turns.
    while (flock(folderFd.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    bool exists = false;
    mode_t mode = NewFileMode();
    if (int refusal = RefusalOfExisting(target, exists, mode); refusal != 0) {
        outcome.OpenError = errno = refusal;
        return outcome;
    }
    std::string temporary = folder + "/.ravenmoor.XXXXXX";
    Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
    if (out.Get() < 0) {
        outcome.OpenError = errno;
        return outcome;
    }

    bool written = true;
    if (exists && how == FileWrite::Append) {
        Descriptor in(open(target.c_str(), O_RDONLY | O_CLOEXEC));
        written = in.Get() >= 0 && CopyContents(in.Get(), out.Get());
    }
    written = written && WriteAll(out.Get(), text.data(), text.size()) &&
              fchmod(out.Get(), mode) == 0 && fsync(out.Get()) == 0;
    const int writeError = errno;
    const bool closed = out.Close();
    if (written && closed && rename(temporary.c_str(), target.c_str()) == 0) {
        fsync(folderFd.Get());  // the rename itself reaches the disk
        outcome.Ok = true;
        return outcome;
    }
    outcome.WriteError = !written ? writeError : errno;
    if (outcome.WriteError == 0) outcome.WriteError = EIO;
    unlink(temporary.c_str());
    errno = outcome.WriteError;
    return outcome;
}

bool MakeFolder(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}
