#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A file the game writes for itself: a report, a trace, one of its data
// files. Only a regular file is ever replaced, through a temporary beside it
// that is flushed and renamed over it, so a reader never sees half of it.
// Anything else the path names keeps its place: a device or a pipe is
// written in place, a symbolic link is written through in place (the link
// and its target stay what they are), a folder is refused.
struct OwnedFile {
    // Why `path` cannot be written, or empty: a folder, a link to nothing or
    // to a folder, a parent that is not a writable folder, a name too long
    // for the temporary beside it. For checking a command line before a run.
    static std::string problem(const std::filesystem::path& path);

    // Replaces the whole content with `text`. False with `error` (naming the
    // file) when anything failed, a short write to a device included.
    static bool write(const std::filesystem::path& path, std::string_view text, std::string& error);

    // Opens `path` for appending lines: a regular file (created when
    // missing), a device or a pipe, followed through a link. -1 with `error`.
    static int openAppend(const std::filesystem::path& path, std::string& error);

    // Reads one of the game's own data files whole. Only a regular file is
    // read (followed through a link): a device such as /dev/zero never ends
    // and a pipe may never answer. Missing when there is none; Refused with
    // `error` (naming the file) for anything else, or one over `limit` bytes.
    enum class Read { Done, Missing, Refused };
    static Read read(const std::filesystem::path& path, std::string& text, std::size_t limit, std::string& error);
};

} // namespace engine
