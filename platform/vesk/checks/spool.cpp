/*
 * Keeps output in a file without a lasting name, which goes away with its last descriptor.
 * `Spool::open` makes it ready for appending by several writers, and `read` copies out a byte
 * range by position, so that reading never moves the file offset the descriptor shares with them.
 */
#include <vesk/checks/detail/spool.hpp>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

int anonymous_file() {
#if defined(__linux__)
  const int memory = ::memfd_create("vesk-checks-output", MFD_CLOEXEC);
  // Only a kernel without the call (ENOSYS) falls through to a temporary file; other errors are
  // returned as -1.
  if (memory >= 0 || errno != ENOSYS) return memory;
#endif
  const char* dir = std::getenv("TMPDIR");
  std::string path =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/vesk-checks-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  // Unlinked while open, so that no file stays behind however the process ends.
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

std::optional<Spool> Spool::open() {
  const int fd = anonymous_file();
  if (fd < 0) return std::nullopt;
  // Appending, every writer (the process's descriptors 1 and 2, threads, processes it starts)
  // adds at the end and none overwrites another.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return Spool(fd);
}

Spool& Spool::operator=(Spool&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // Marks `other` as empty, or its destructor would close the descriptor taken over here.
    other.fd_ = -1;
  }
  return *this;
}

Spool::~Spool() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t Spool::size() const noexcept {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

std::string Spool::read(std::uint64_t from, std::uint64_t to) const {
  std::string bytes;
  if (to <= from) return bytes;
  bytes.resize(static_cast<std::size_t>(to - from));
  std::size_t done = 0;
  // One `pread` may return less than asked, hence the loop. End of file or an error ends it, and
  // the result is cut to what came: asking for 10 to 50 of a 30-byte file gives 20 bytes.
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
