#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dv {

// Replaces `target` with `bytes` so that a crash at any moment leaves either
// the old file or the new one, never a partial one: the bytes go to
// "<target>.<process id>.tmp" in the same folder (opened without following
// links), are flushed to disk, renamed over the target, and the folder entry is
// flushed too. False on any failure, with the temporary file removed, the
// target untouched and errno telling why.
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

// Removes the temporary files that replaceFileAtomically of an ended process
// left beside `target` ("<target>.<process id>.tmp"): regular files only, and
// none whose process still runs (another copy of the program may be saving).
void removeStaleReplacementFiles(const std::filesystem::path& target);

// Why readFileText gave no text. "unopenable" is a regular file that the
// open refused (no read permission), as opposed to a failure to reach it.
enum class ReadFailure { none, missing, notRegularFile, tooLarge, unopenable, systemError };

struct FileText {
    std::string text;
    ReadFailure failure = ReadFailure::none;
    std::string reason; // For messages: what was found in the file's place
    bool ok() const { return failure == ReadFailure::none; }
};

// Every run-time read of a user or asset file goes through here. Only a
// regular file (links followed) of at most `maxBytes` bytes is read; the open
// never blocks, so a named pipe or a device in the file's place is refused
// instead of stalling or flooding the program. "missing" means nothing at all
// stands at the path; a link to nothing is a failure of its own.
FileText readFileText(const std::filesystem::path& path, size_t maxBytes);

}
