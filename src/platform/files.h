#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

// Replaces `target` with `bytes` so that a crash at any moment leaves either
// the old file or the new one, never a partial one: the bytes go to
// "<target>.<process id>.tmp" in the same folder (opened without following
// links), are flushed to disk, renamed over the target, and the folder entry is
// flushed too. False on any failure, with the temporary file removed and the
// target untouched.
bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The temporary name that replaceFileAtomically writes first.
std::filesystem::path replacementTempPath(const std::filesystem::path& target);

// Creates `path` anew for writing and returns its descriptor (-1 with errno on
// failure). Whatever stood at the path, a link included, is removed first, and
// the open never follows a link.
int createFileForWriting(const std::filesystem::path& path);

// Flushes a folder's entries to disk, so that a rename into it survives a power
// cut (without it the old entry can come back).
void syncDirectory(const std::filesystem::path& dir);

// Renames a finished, flushed file over `target` (std::filesystem::rename,
// whose error is thrown) and flushes the folder.
void commitFile(const std::filesystem::path& temp, const std::filesystem::path& target);

// Removes a file (never a folder), ignoring every error: the clean-up after a
// failed write.
void removeFileQuietly(const std::filesystem::path& path);

// The whole content of a regular file when it holds at most `maxBytes` bytes;
// nothing when it is missing, not a regular file, unreadable or larger.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, size_t maxBytes);

}
