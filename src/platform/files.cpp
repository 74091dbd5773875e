#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/process.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}

// Some file systems cannot flush a folder; the new file is in place and
// complete by then, so that is not a failure.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int createFileForWriting(const fs::path& path) {
    // A leftover of an earlier attempt is removed first; if it is a link, only
    // the link goes. O_EXCL with O_NOFOLLOW then refuses anything that appears
    // in its place.
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

void removeFileQuietly(const fs::path& path) { ::unlink(path.c_str()); }

void commitFile(const fs::path& temp, const fs::path& target) {
    fs::rename(temp, target);
    syncDirectory(target.parent_path());
}

fs::path replacementTempPath(const fs::path& target) {
    fs::path temp = target;
    temp += "." + std::to_string(processId()) + ".tmp";
    return temp;
}

bool replaceFileAtomically(const fs::path& target, std::string_view bytes) {
    if (target.empty()) return false;
    fs::path temp = replacementTempPath(target);
    int fd = createFileForWriting(temp);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

namespace {

// The process id in "<name>.<process id>.tmp", or 0 when the name is not such
// a temporary name of `name`.
long replacementProcessId(const std::string& entry, const std::string& name) {
    constexpr std::string_view suffix = ".tmp";
    if (entry.size() <= name.size() + 1 + suffix.size() || !entry.starts_with(name + ".") || !entry.ends_with(suffix))
        return 0;
    std::string digits = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - suffix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(digits);
}

// This process has written nothing yet when it clears up, so a file bearing
// its own id was left by an earlier process that had the same id.
bool processGone(long pid) {
    if (pid == processId()) return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}

void removeStaleReplacementFiles(const fs::path& target) {
    if (target.empty()) return;
    const std::string name = target.filename().string();
    std::error_code error;
    fs::directory_iterator it(target.parent_path(), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        long pid = replacementProcessId(path.filename().string(), name);
        struct stat st {};
        if (pid <= 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (processGone(pid)) ::unlink(path.c_str());
    }
}

namespace {

FileText readFailure(ReadFailure failure, std::string reason) {
    FileText read;
    read.failure = failure;
    read.reason = std::move(reason);
    return read;
}

FileText openFailure(const fs::path& path, int error) {
    struct stat st {};
    bool nothingThere = (error == ENOENT || error == ENOTDIR) && ::lstat(path.c_str(), &st) != 0;
    if (nothingThere) return readFailure(ReadFailure::missing, "no such file");
    if (error == ENOENT) return readFailure(ReadFailure::systemError, "a link to a missing file");
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return readFailure(ReadFailure::unopenable, std::strerror(error));
    return readFailure(ReadFailure::systemError, std::strerror(error));
}

std::string tooLargeReason(size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}

FileText readFileText(const fs::path& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return openFailure(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return readFailure(ReadFailure::notRegularFile, "not a regular file");
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return readFailure(ReadFailure::tooLarge, tooLargeReason(maxBytes));
    }
    // Reads up to one byte past the limit, so that a file that grew since
    // fstat is refused as well; the buffer starts at the size fstat gave.
    const size_t limit = maxBytes + 1;
    FileText read;
    read.text.resize(size_t(st.st_size) + 1);
    size_t used = 0;
    while (used < limit) {
        if (used == read.text.size()) read.text.resize(std::min(limit, used * 2));
        ssize_t n = ::read(fd, read.text.data() + used, read.text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return readFailure(ReadFailure::systemError, std::strerror(error));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) return readFailure(ReadFailure::tooLarge, tooLargeReason(maxBytes));
    read.text.resize(used);
    return read;
}

}
