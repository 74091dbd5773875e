#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

std::optional<std::string> readSmallFile(const fs::path& path, size_t maxBytes) {
    // Non-blocking, so that a named pipe in the file's place cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read one byte past the limit, so that a file that grew since fstat is
    // refused as well.
    std::string text;
    text.resize(maxBytes + 1);
    size_t used = 0;
    while (used < text.size()) {
        ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) return std::nullopt;
    text.resize(used);
    return text;
}

}
