/*
 * Writes, appends to and reads whole files through POSIX calls, choosing the method by what kind
 * of file the path names. A write to a regular or missing file first passes the checks in
 * problem(), then goes to a temporary in the same folder that is renamed over the path; other
 * kinds are opened and written directly. Reading opens first and inspects the descriptor
 * afterwards, so the checked file is the one read. Failures come back as a result value plus a
 * text, and no state is kept between calls.
 */
#include "engine/core/OwnedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The temporary's name is the file's with this added (mkstemp's pattern).
constexpr std::string_view kTempSuffix = ".XXXXXX";

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Loops because write may take only part of the text; `done` counts the bytes accepted so far. A
// signal that interrupts the call before any byte moves just repeats it.
bool writeAll(int fd, std::string_view text, std::string& why) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it gets its own text; treating it as failure also
            // keeps the loop from spinning for ever.
            why = n < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a file that is not regular in place: a pipe without a reader is an
// error, not a wait for ever.
int openInPlace(const fs::path& path, bool pipe, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | (pipe ? O_NONBLOCK : 0));
    if (fd < 0) {
        why = errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
        return -1;
    }
    // Blocking mode is restored once a reader is known to exist. Otherwise a full pipe would make
    // write fail with EAGAIN, which writeAll reports as an error.
    if (pipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::string OwnedFile::problem(const fs::path& path) {
    if (path.empty()) return "no file is named";
    struct stat st {};
    // lstat looks at the link itself, so a link can be told from its target. When it fails, as for
    // a missing file, the name and folder checks below decide.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return quoted(path) + " is a folder";
        if (S_ISLNK(st.st_mode)) {
            struct stat target {};
            if (::stat(path.c_str(), &target) != 0) return quoted(path) + " is a link to nothing";
            if (S_ISDIR(target.st_mode)) return quoted(path) + " is a link to a folder";
            // A link is written through in place and needs no temporary, so the name length and
            // parent folder checks are skipped.
            return {};
        }
        if (S_ISSOCK(st.st_mode)) return quoted(path) + " is a socket";
        if (!S_ISREG(st.st_mode)) return {};  // a device or a pipe: written in place
    }
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return quoted(path) + " names no file";
    // The suffix is 7 bytes: where NAME_MAX is 255, a name of 248 bytes passes and one of 249 is
    // refused. PATH_MAX also counts the closing null, hence `>=` in the next check.
    if (name.size() + kTempSuffix.size() > NAME_MAX) return quoted(path) + ": the name is too long";
    if (fs::absolute(path).string().size() + kTempSuffix.size() >= PATH_MAX) return quoted(path) + ": the path is too long";
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "the folder " + quoted(dir) + " does not exist";
    // Creating the temporary and renaming it both change the folder, which takes write and search
    // permission on it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "the folder " + quoted(dir) + " cannot be written";
    return {};
}

bool OwnedFile::write(const fs::path& path, std::string_view text, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = quoted(path) + " cannot be written: " + why;
        return false;
    };
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (exists && !S_ISREG(st.st_mode)) {
        // Not ours to replace: written in place, through a link to its target.
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) return fail(S_ISLNK(st.st_mode) ? "it is a link to nothing" : std::strerror(errno));
        if (S_ISDIR(target.st_mode)) return fail("it is a link to a folder");
        std::string why;
        // Only a regular target is truncated, so a shorter text leaves no old tail behind. Without
        // O_CREAT, a target that vanished since the stat is an error.
        const int fd = openInPlace(path, S_ISFIFO(target.st_mode), O_WRONLY | (S_ISREG(target.st_mode) ? O_TRUNC : 0), why);
        if (fd < 0) return fail(why);
        // fsync is asked only of regular files, since pipes and many devices reject it. The comma
        // expression stores the reason and yields false.
        const bool ok = writeAll(fd, text, why) && (!S_ISREG(target.st_mode) || ::fsync(fd) == 0 || (why = std::strerror(errno), false));
        if (::close(fd) != 0 && ok) return fail(std::strerror(errno));
        return ok ? true : fail(why);
    }

    const std::string problemText = problem(path);
    if (!problemText.empty()) {
        error = problemText;
        return false;
    }
    std::string tmp = path.string();
    tmp += kTempSuffix;
    // mkstemp replaces the X's inside `tmp` itself, so from here on `tmp` is the real name. Being
    // in the same folder keeps the rename within one file system.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail(std::strerror(errno));
    std::string why;
    bool ok = writeAll(fd, text, why);
    // Flushed before the rename, so that after a crash the path does not name a file whose data
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false, why = std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
    // mkstemp makes the file for its owner alone; a report is for anyone to read.
    if (ok) ::chmod(tmp.c_str(), exists ? (st.st_mode & 07777) : 0644);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, why = std::strerror(errno);
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    return true;
}

int OwnedFile::openAppend(const fs::path& path, std::string& error) {
    struct stat st {};
    bool pipe = false;
    // A failed stat is not an error here: the open below creates a missing file or reports the
    // real cause.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = quoted(path) + " is a folder";
            return -1;
        }
        pipe = S_ISFIFO(st.st_mode);
    }
    std::string why;
    const int fd = pipe ? openInPlace(path, true, O_WRONLY | O_APPEND, why)
                        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) error = quoted(path) + ": " + (pipe ? why : std::strerror(errno));
    return fd;
}

OwnedFile::Read OwnedFile::read(const fs::path& path, std::string& text, std::size_t limit, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = quoted(path) + " cannot be read: " + why;
        return Read::Refused;
    };
    // Non-blocking, so that opening a pipe does not wait for a writer; the
    // type is told from the opened file itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        return refuse(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return refuse(why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
        return refuse(S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "it is a device, not a regular file"
                      : S_ISFIFO(st.st_mode)                     ? "it is a pipe, not a regular file"
                                                                 : "it is not a regular file");
    }
    auto tooLarge = [&] { return refuse("larger than " + std::to_string(limit) + " bytes"); };
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return tooLarge();
    }
    std::string out;
    // The reported size is only a first guess: the file may grow or shrink meanwhile, and some
    // report 0 yet hold data.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // Up to one byte past the limit: a file that grows while it is read stops there.
    char spill[4096];
    for (;;) {
        const bool inBuffer = done < out.size();
        char* at = inBuffer ? out.data() + done : spill;
        // With a limit of 10 and a 10-byte file, the buffer fills first, then one more byte is
        // requested: getting none means the end, getting one makes `done` 11 and the file is
        // refused.
        const std::size_t room = inBuffer ? out.size() - done : std::min(sizeof spill, limit + 1 - done);
        if (room == 0) break;
        const ssize_t n = ::read(fd, at, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return refuse(why);
        }
        if (n == 0) break;
        // Appending keeps `out.size()` equal to `done`, so later rounds keep using `spill`.
        if (!inBuffer) out.append(spill, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
        if (done > limit) break;
    }
    ::close(fd);
    if (done > limit) return tooLarge();
    // Cuts the unread zero bytes when the file shrank. `text` is assigned only after this, so a
    // refused read leaves the caller's string unchanged.
    out.resize(done);
    text = std::move(out);
    return Read::Done;
}

} // namespace engine
