// Whole files as bytes. Failures return false with the system's reason (strerror text).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace scripts {

// `name` relative to `base` unless it is absolute; an empty name stays empty (and fails to open).
std::filesystem::path resolveIn(const std::filesystem::path& base, const std::filesystem::path& name);

bool readFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& reason);
// Creates or truncates the file and writes the bytes.
bool writeFileBytes(const std::filesystem::path& file, std::string_view bytes, std::string& reason);

// The text of the last errno as the system words it.
std::string systemReason(int error);

enum class FileAction { Read, Write };

// The text of an error box for a failed file operation: what failed and the file's name, then
// the system's reason in brackets on a line of its own. An empty name is said to be missing.
std::string fileErrorText(FileAction action, const std::filesystem::path& file, std::string_view reason);

} // namespace scripts
