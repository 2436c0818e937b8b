#pragma once
// Saving a file without ever losing the old one.
//
// Every save of the program goes through these functions. The writer fills a
// temporary file in the target's folder; only when everything was written (and
// flushed to disk) is it renamed over the target. Any failure (a writer that
// raises, a full disk, a folder that cannot be written) removes the temporary
// file, leaves the old file as it was and raises EQuorvantaError with a message
// the user can act on, e.g.
//   Cannot save the file "/x/a.xyz": No space left on device. The old file is kept.
// A writer's own EQuorvantaError passes through unchanged.
//
// A new file gets the permissions a plain create would give (0666 less the
// umask); a replaced file keeps its permissions. A target that is a symbolic
// link is replaced at the place the link points to, so the link stays.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// A writer that the user stops throws this: nothing is saved, the old file stays and
// SafeSaveFile returns false.
struct ESaveStopped {};

// The writer writes the whole content to the stream (binary: no newline conversion).
// Returns true when saved, false when the writer threw ESaveStopped.
bool SafeSaveFile(const std::string& path, const std::function<void(std::ostream&)>& writer);
// Bytes made beforehand.
void SafeSaveBytes(const std::string& path, std::string_view bytes);
void SafeSaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Lines, each followed by eol.
void SafeSaveLines(const std::string& path, const std::vector<std::string>& lines, std::string_view eol = "\r\n");
// For writers of the program's binary stream fields (TStream::hfWrite...).
void SafeSaveStream(const std::string& path, const std::function<void(TStream&)>& writer);

// The same as SafeSaveFile, but returns false and puts the message into *error
// (when given) instead of raising (a stopped writer: false with an empty message).
bool TrySafeSaveFile(const std::string& path, const std::function<void(std::ostream&)>& writer,
                     std::string* error = nullptr);
