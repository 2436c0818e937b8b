/*
 * Writes content to a temporary file beside the target and renames it into place once it is
 * complete. SafeSaveFile does the work: it resolves links, makes the temporary file, hands the
 * writer a stream over TFdBuf, then flushes, syncs, closes and renames in that order. The other
 * functions supply writers for bytes, lines or TStream content, or turn exceptions into a return
 * value. TFdBuf remembers the first write error, which is checked after the writer returns.
 */
#include "foundation/safe_save.h"

#include "foundation/streams.h"
#include "foundation/simple_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safesaveimpl {

// Unbuffered writes of a 64 KB buffer to a file descriptor; the first error's errno is kept.
class TFdBuf : public std::streambuf {
public:
    // The buffer is not zeroed: only the pages a save fills are touched.
    explicit TFdBuf(int fd) : FFd(fd), FBuf(std::make_unique_for_overwrite<char[]>(kBufSize)) {
        // The put area covers the whole buffer, so the stream calls overflow only when it is full.
        setp(FBuf.get(), FBuf.get() + kBufSize);
    }
    int Error() const { return FError; }
    bool Flush() { return FlushBuffer(); }

protected:
    int_type overflow(int_type ch) override {
        // On failure the character is not stored, and eof makes the stream set badbit.
        if (!FlushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return FlushBuffer() ? 0 : -1; }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= 0) return 0; // an empty write may come with no bytes at all
        // n fits the free space here, at most 65536, so the int that pbump takes is enough.
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, std::size_t(n));
            pbump(int(n));
            return n;
        }
        // Larger data skips the buffer, but pending bytes must go first to keep the order: with 10
        // bytes waiting, a write of 70000 sends the 10 and then the 70000 directly.
        if (!FlushBuffer() || !WriteAll(s, std::size_t(n))) return 0;
        return n;
    }

private:
    bool WriteAll(const char* p, std::size_t count) {
        // Once a write has failed nothing more is written, so the file cannot get a gap and the
        // first errno survives.
        if (FError) return false;
        while (count > 0) {
            const ssize_t r = ::write(FFd, p, count);
            // Interrupted by a signal before anything was written; simply try again.
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                // A write that takes no bytes sets no errno, so it is reported as a full disk.
                FError = r < 0 ? errno : ENOSPC;
                return false;
            }
            // write may take only part of the data; the loop goes on with the rest.
            p += r;
            count -= std::size_t(r);
        }
        return true;
    }
    bool FlushBuffer() {
        // The count must be taken before setp resets the pointers. The bytes stay in the buffer
        // until WriteAll has used them.
        const std::size_t n = std::size_t(pptr() - pbase());
        setp(FBuf.get(), FBuf.get() + kBufSize);
        return WriteAll(FBuf.get(), n);
    }

    static constexpr std::size_t kBufSize = 65536;
    int FFd;
    std::unique_ptr<char[]> FBuf;
    int FError = 0;
};

std::string FailureText(const std::string& path, const std::string& reason, bool oldexists) {
    std::string s = "Cannot save the file \"" + path + "\": " + reason + ".";
    if (oldexists) s += " The old file is kept.";
    return s;
}

// Where the content really goes: the file a symbolic link points to.
std::string RealTarget(const std::string& path) {
    std::error_code ec;
    // A link whose target does not exist fails the exists test, so its own path is returned.
    if (std::filesystem::is_symlink(path, ec) && std::filesystem::exists(path, ec)) {
        auto real = std::filesystem::canonical(path, ec);
        if (!ec) return real.string();
    }
    return path;
}

// mkstemp creates files readable by their owner only, so a new file needs its normal mode worked
// out: umask 022 gives 0644.
mode_t NewFileMode() {
    // The mask can be read only by setting it; the second call puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A free name beside the target ("dir/.name.XXXXXX"); the name part is cut so it stays a legal name.
std::string TempTemplate(const std::string& target) {
    // The same folder keeps the rename within one file system. "/x/a.xyz" gives
    // "/x/.a.xyz.XXXXXX", and a bare name uses "./".
    const std::filesystem::path p(target);
    std::string name = p.filename().string();
    if (name.size() > 200) name.resize(200);
    const std::filesystem::path dir = p.parent_path();
    return (dir.empty() ? std::filesystem::path(".") : dir).string() + "/." + name + ".XXXXXX";
}

} // namespace safesaveimpl

bool SafeSaveFile(const std::string& path, const std::function<void(std::ostream&)>& writer) {
    using namespace safesaveimpl;
    const std::string target = RealTarget(path);
    struct stat old {};
    // stat follows links and also supplies the mode that a replaced file keeps.
    const bool oldexists = ::stat(target.c_str(), &old) == 0;
    if (oldexists && S_ISDIR(old.st_mode)) throw EQuorvantaError(FailureText(path, "it is a folder", false));

    std::string tmpname = TempTemplate(target);
    // mkstemp replaces the X characters in tmpname itself, so from here on it holds the real name.
    const int fd = ::mkstemp(tmpname.data());
    if (fd < 0) {
        const int e = errno;
        const std::string folder = std::filesystem::path(target).parent_path().string();
        throw EQuorvantaError(FailureText(
            path, std::string(std::strerror(e)) + " (no file can be made in the folder \"" + (folder.empty() ? "." : folder) + "\")",
            oldexists));
    }
    // The error number comes in as an argument because close and unlink may change errno.
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmpname.c_str());
        throw EQuorvantaError(FailureText(path, std::strerror(e), oldexists));
    };
    ::fchmod(fd, oldexists ? (old.st_mode & 07777) : NewFileMode());

    TFdBuf buf(fd);
    try {
        std::ostream out(&buf);
        writer(out);
        // Pushes the last buffered bytes out while the stream still exists.
        out.flush();
    } catch (const ESaveStopped&) {
        ::close(fd);
        ::unlink(tmpname.c_str());
        return false;
    } catch (...) {
        ::close(fd);
        ::unlink(tmpname.c_str());
        throw;
    }
    // A failed write does not throw by default, it only marks the stream, so the writer may have
    // returned normally after an error. The buffer's own record decides.
    if (!buf.Flush() || buf.Error()) fail(buf.Error() ? buf.Error() : EIO);
    // EINVAL means the descriptor does not support syncing, which is no reason to refuse the save.
    // Syncing before the rename keeps the new name from pointing at unwritten data after a crash.
    if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);
    // The descriptor must not be closed a second time, so this failure does not go through fail().
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmpname.c_str());
        throw EQuorvantaError(FailureText(path, std::strerror(e), oldexists));
    }
    // rename replaces the target in one step: other programs see either the old file or the new
    // one.
    if (::rename(tmpname.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmpname.c_str());
        throw EQuorvantaError(FailureText(path, std::strerror(e), oldexists));
    }
    return true;
}

void SafeSaveBytes(const std::string& path, std::string_view bytes) {
    SafeSaveFile(path, [&](std::ostream& out) { out.write(bytes.data(), std::streamsize(bytes.size())); });
}

void SafeSaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    SafeSaveBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SafeSaveLines(const std::string& path, const std::vector<std::string>& lines, std::string_view eol) {
    SafeSaveFile(path, [&](std::ostream& out) {
        for (const std::string& s : lines) {
            out.write(s.data(), std::streamsize(s.size()));
            out.write(eol.data(), std::streamsize(eol.size()));
        }
    });
}

void SafeSaveStream(const std::string& path, const std::function<void(TStream&)>& writer) {
    // The content is built in memory first, so an exception from the writer comes before any file
    // is made.
    TMemoryStream mem;
    writer(mem);
    SafeSaveBytes(path, mem.Bytes());
}

bool TrySafeSaveFile(const std::string& path, const std::function<void(std::ostream&)>& writer, std::string* error) {
    if (error) error->clear();
    try {
        return SafeSaveFile(path, writer);
    } catch (const std::exception& e) {
        // ESaveStopped never arrives here; SafeSaveFile has already turned it into false, leaving
        // the error text empty.
        if (error) *error = e.what();
        return false;
    }
}
