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

// The whole content of a regular file when it holds at most `maxBytes` bytes;
// nothing when it is missing, not a regular file, unreadable or larger.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, size_t maxBytes);

}
