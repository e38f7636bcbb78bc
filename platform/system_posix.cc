// The program's primitives on Linux and other POSIX systems.
#include "platform/system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <optional>
#include <utility>

#include "platform/system.h"
#include "platform/windows_port.h"

namespace morlent {

const std::string_view kTypedDirSeparators = "/\\";
const std::string_view kSystemDirSeparators = "/";
const std::string_view kSystemLineEnd = "\n";
const bool kNamesAreText = false;
const bool kDropsTrailingDots = false;
const bool kNamesOwnDescriptors = true;
const ByteEscape kSystemByteEscape = ByteEscape::Octal;
const WindowsPort* const kHostWindowsPort = nullptr;

PosixCalls& ThePosixCalls() {
  static PosixCalls calls = {
      .open = [](const char* path, int flags) { return ::open(path, flags); },
      .openAt = [](int folder, const char* name, int flags,
                   mode_t mode) { return ::openat(folder, name, flags, mode); },
      .close = ::close,
      .fcntl = [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
      .fstat = ::fstat,
      .fstatAt = ::fstatat,
      .statx = ::statx,
      .getdents64 = ::getdents64,
      .readLinkAt = ::readlinkat,
      .ftruncate = ::ftruncate,
      .lseek = ::lseek,
      .unlinkAt = ::unlinkat,
      .read = ::read,
      .write = ::write,
  };
  return calls;
}

namespace {

const PosixCalls& Raw() { return ThePosixCalls(); }

volatile std::sig_atomic_t interruptPending = 0;

extern "C" void OnInterrupt(int /*signal*/) { interruptPending = 1; }

}  // namespace

struct ErrnoCode {
  int errnum;
  int code;
};

// EIO is not here: it depends on the direction of the transfer.
constexpr ErrnoCode kErrnoCodes[] = {
    {EINTR, kInterruptedCall},  // made again above, unless Ctrl-C came in
    {ENOENT, kPathNotFound},
    {ENOTDIR, kPathNotFound},
    {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},
    {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles},
    {EACCES, kAccessDenied},
    {EPERM, kAccessDenied},
    {EISDIR, kAccessDenied},
    {ETXTBSY, kAccessDenied},
    {EBADF, kInvalidHandle},
    {ENOMEM, kOutOfMemory},
    {ENOSPC, kDiskWriteError},
    {EDQUOT, kDiskWriteError},
    {EFBIG, kDiskWriteError},
    {EROFS, kWriteProtected},
    {ENXIO, kDriveNotReady},
    {ENODEV, kDriveNotReady},
    {ENOMEDIUM, kDriveNotReady},
    {EPIPE, kWriteFault},  // the reader of a pipe has gone
    // Network file systems, and a FUSE mount whose server has gone.
    {EHOSTDOWN, kBadNetworkPath},
    {EHOSTUNREACH, kBadNetworkPath},
    {ENETDOWN, kBadNetworkPath},
    {ENETUNREACH, kBadNetworkPath},
    {ECONNRESET, kNetworkError},
    {ECONNABORTED, kNetworkError},
    {EREMOTEIO, kNetworkError},
    {ESTALE, kNetworkNameGone},
    {ENOTCONN, kNetworkNameGone},
    {ETIMEDOUT, kTimedOut},
};

int ErrorCodeFor(int errnum, Direction direction) {
  if (errnum == EIO) {
    return direction == Direction::Writing ? kWriteFault : kReadFault;
  }
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errnum == errnum) {
      return entry.code;
    }
  }
  return kGeneralFailure;
}

namespace {

int ErrorCode(Direction direction) { return ErrorCodeFor(errno, direction); }

// A descriptor closed at start is opened on /dev/null, so that no file the
// run opens can take its number: none when it was open, else 0 or the code
// of the failed open.
std::optional<int> ReopenIfClosed(int fd) {
  if (Raw().fcntl(fd, F_GETFD, 0) != -1 || errno != EBADF) {
    return std::nullopt;
  }
  // Opening returns the lowest free descriptor, which is fd itself: the
  // descriptors below it are open already.
  return Raw().open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) == -1
             ? ErrorCode(Direction::Writing)
             : 0;
}

// A folder read with getdents64 itself, a piece at a time, so that every
// failure of a read is seen as one: readdir takes some (ENOENT) for the end.
constexpr std::size_t kListingPiece = std::size_t{32} * 1024;

struct FolderListing {
  int fd = -1;          // the folder, set once it is open
  std::size_t at = 0;   // the next record in piece
  std::size_t end = 0;  // of the records read
  alignas(dirent64) char piece[kListingPiece];
};

// The listing is kept as a handle, so that the record needs no system header.
FolderListing* Listing(SystemHandle handle) {
  return reinterpret_cast<FolderListing*>(handle);  // NOLINT(performance-no-int-to-ptr)
}

EntryKind KindOf(const dirent64& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::RegularFile;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::Unknown;
    default:
      return EntryKind::NotRegularFile;
  }
}

FileIdentity IdentityOf(const struct stat& info) {
  return {.volume = static_cast<std::uint64_t>(info.st_dev),
          .file = static_cast<std::uint64_t>(info.st_ino)};
}

// The code of a failed look, and what the look saw.
int Look(int folder, const char* name, struct stat& info) {
  return Raw().fstatAt(folder, name, &info, 0) == -1 ? ErrorCode(Direction::Reading) : 0;
}

// ---- The run

void TakeOverSystemHandlers() {
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  // A background job has SIGINT ignored; it stays so.
  if (current.sa_handler != SIG_IGN) {
    struct sigaction take {};
    take.sa_handler = OnInterrupt;
    sigemptyset(&take.sa_mask);
    take.sa_flags = 0;  // no SA_RESTART: a blocked open must return
    sigaction(SIGINT, &take, nullptr);
  }
  // A file-size limit or a reader that has gone then shows as a failed
  // write, not a killed run.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

bool InterruptArrived() { return interruptPending != 0; }

// The handlers taken over need no giving back: they end with the process.
void ExitProcessNow(int status) { _exit(status); }

// ---- Files

int TakeStandardHandles(StandardHandles& handles) {
  handles = {.output = STDOUT_FILENO, .error = STDERR_FILENO};
  for (int fd = 0; fd < 3; ++fd) {
    std::optional<int> reopened = ReopenIfClosed(fd);
    if (reopened && fd == STDOUT_FILENO) {
      handles.output = kNoHandle;
    }
    if (reopened && fd == STDERR_FILENO) {
      handles.error = kNoHandle;
    }
    if (reopened.value_or(0) != 0) {
      return *reopened;  // a file the run opened would take the number
    }
  }
  return 0;
}

FileKind KindOfFile(SystemHandle handle) {
  struct stat info {};
  if (Raw().fstat(static_cast<int>(handle), &info) != 0) {
    return FileKind::Other;
  }
  return S_ISCHR(info.st_mode)   ? FileKind::CharacterDevice
         : S_ISREG(info.st_mode) ? FileKind::DiskFile
                                 : FileKind::Other;
}

int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written) {
  ssize_t n = Raw().write(static_cast<int>(handle), text.data(), text.size());
  if (n == -1) {
    return ErrorCode(Direction::Writing);
  }
  written = static_cast<std::size_t>(n);
  return 0;
}

int CloseSystemHandle(SystemHandle& handle, Direction direction) {
  int result = Raw().close(static_cast<int>(handle));
  handle = kNoHandle;
  // EINTR is no failure: the descriptor is closed all the same.
  return result == -1 && errno != EINTR ? ErrorCode(direction) : 0;
}

int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts) {
  facts = {};
  struct statx info {};
  if (Raw().statx(static_cast<int>(handle), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_MNT_ID,
                  &info) != 0) {
    return ErrorCode(Direction::Writing);
  }
  bool regular = S_ISREG(info.stx_mode);
  facts = {
      .regularFile = regular,
      .size = regular ? static_cast<long long>(info.stx_size) : 0,
      .identity = {.volume = makedev(info.stx_dev_major, info.stx_dev_minor), .file = info.stx_ino},
      .links = info.stx_nlink};
  // A kernel before 5.8 tells no mount: the file may then have another name.
  if ((info.stx_mask & STATX_MNT_ID) != 0) {
    facts.mount = info.stx_mnt_id;
  }
  return 0;
}

// ---- The result file

int OpenFolder(const std::string& dir, SystemHandle& folder) {
  // Only a path: creating in a folder and looking at it needs no right to
  // list it.
  int fd = Raw().open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd == -1) {
    return ErrorCode(Direction::Writing);
  }
  folder = fd;
  return 0;
}

// The text of the symbolic link name in folder at. A read that fills the
// buffer may have been cut short: it is read again into one twice as
// large, up to the longest path a link can lead to.
int ReadLink(int at, const char* name, std::string& text) {
  constexpr std::size_t kLongestLinkText = 4096;
  for (std::size_t size = 256;; size *= 2) {
    text.assign(size, '\0');
    ssize_t length = Raw().readLinkAt(at, name, text.data(), text.size());
    if (length == -1) {
      return errno == EINVAL ? kPathNotFound : ErrorCode(Direction::Writing);
    }
    if (static_cast<std::size_t>(length) < size) {
      text.resize(static_cast<std::size_t>(length));
      return length == 0 ? kPathNotFound : 0;  // no empty link text is a path
    }
    if (size > kLongestLinkText) {
      return kPathNotFound;
    }
  }
}

// Opened relative to folder: it lies there.
int OpenForWriting(SystemHandle folder, const std::string& /*dir*/, std::string_view name,
                   OpenedForWriting& opened) {
  opened = {};
  auto at = static_cast<int>(folder);
  // A path that ends with its folder's separator names the folder itself.
  std::string bare(name.empty() ? "." : name);
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
  // The file there, else a new one; a name that another program made or
  // removed between the two opens is tried afresh, a few times.
  for (int tries = 0; tries < 3; ++tries) {
    int fd = Raw().openAt(at, bare.c_str(), kFlags, 0);
    if (fd != -1) {
      opened.handle = fd;
      return 0;
    }
    if (errno == ELOOP) {
      // A symbolic link, or a name that holds too many of them: what it
      // says, for the caller to follow.
      opened.linkTarget.emplace();
      int code = ReadLink(at, bare.c_str(), *opened.linkTarget);
      if (code != 0) {
        opened.linkTarget.reset();
      }
      return code;
    }
    if (errno != ENOENT) {
      return ErrorCode(Direction::Writing);
    }
    fd = Raw().openAt(at, bare.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd != -1) {
      opened = {.handle = fd, .created = true};
      return 0;
    }
    if (errno != EEXIST) {
      return ErrorCode(Direction::Writing);
    }
  }
  return kPathNotFound;
}

bool WritesAtEnd(SystemHandle handle) {
  int flags = Raw().fcntl(static_cast<int>(handle), F_GETFL, 0);
  return flags != -1 && (flags & O_APPEND) != 0;
}

int EmptyOpenFile(SystemHandle handle) {
  // A descriptor the run was handed may stand anywhere in the file.
  int fd = static_cast<int>(handle);
  return Raw().ftruncate(fd, 0) == -1 || Raw().lseek(fd, 0, SEEK_SET) == -1
             ? ErrorCode(Direction::Writing)
             : 0;
}

int DuplicateDescriptor(int descriptor, SystemHandle& copy) {
  // Above the standard files, which the run keeps as it found them.
  int fd = Raw().fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
  copy = fd == -1 ? kNoHandle : SystemHandle{fd};
  return fd == -1 ? ErrorCode(Direction::Writing) : 0;
}

int RemoveCreated(SystemHandle folder, std::string_view name, SystemHandle file) {
  // Only while the name still leads to the file created: another program
  // may have put a file of its own there since.
  std::string bare(name);
  struct stat there {};
  struct stat created {};
  // The name is looked at last, so that as little time as the system
  // allows lies between the look and the removal by that name.
  if (Raw().fstat(static_cast<int>(file), &created) != 0 ||
      Raw().fstatAt(static_cast<int>(folder), bare.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    return ErrorCode(Direction::Writing);
  }
  if (there.st_dev != created.st_dev || there.st_ino != created.st_ino) {
    return 0;
  }
  return Raw().unlinkAt(static_cast<int>(folder), bare.c_str(), 0) == 0
             ? 0
             : ErrorCode(Direction::Writing);
}

// ---- Listing a folder

int NextListingEntry(SystemHandle listing, ListingEntry& entry);
void CloseListing(SystemHandle& listing);

int OpenListing(const std::string& folder, std::string_view /*tableName*/, SystemHandle& listing,
                ListingEntry& first) {
  // Opened without blocking (a FIFO in the folder's place cannot hang the
  // run) and closed on exec.
  int fd = Raw().open(folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) {
    return ErrorCode(Direction::Reading);
  }
  auto* opened = new (std::nothrow) FolderListing;
  if (opened == nullptr) {
    Raw().close(fd);
    return kOutOfMemory;
  }
  opened->fd = fd;
  listing = reinterpret_cast<SystemHandle>(opened);
  int status = NextListingEntry(listing, first);
  if (status != 0) {
    CloseListing(listing);
  }
  return status == kNoMoreFiles ? kFileNotFound : status;
}

int NextListingEntry(SystemHandle listing, ListingEntry& entry) {
  FolderListing& folder = *Listing(listing);
  if (folder.at >= folder.end) {
    // The listing goes on where it was after a signal, and never ends but
    // with a read that gives nothing.
    ssize_t got = Raw().getdents64(folder.fd, folder.piece, kListingPiece);
    if (got == -1) {
      return ErrorCode(Direction::Reading);
    }
    if (got == 0) {
      return kNoMoreFiles;
    }
    folder.at = 0;
    folder.end = static_cast<std::size_t>(got);
  }
  const auto* found = reinterpret_cast<const dirent64*>(folder.piece + folder.at);
  folder.at += found->d_reclen;
  entry.name = found->d_name;  // the record stays until the next read of the folder
  entry.kind = KindOf(*found);
  entry.hidden = entry.name.front() == '.';
  return 0;
}

void CloseListing(SystemHandle& listing) {
  if (listing != kNoHandle) {
    Raw().close(Listing(listing)->fd);
    delete Listing(listing);
    listing = kNoHandle;
  }
}

// The listing's folder, which its entries are looked at and opened in.
int FolderOf(const ListedFile& listed) {
  return listed.listing == kNoHandle ? AT_FDCWD : Listing(listed.listing)->fd;
}

int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity) {
  struct stat info {};
  int folder = FolderOf(listed);
  if (listed.name.empty()) {
    if (Raw().fstat(folder, &info) != 0) {
      return ErrorCode(Direction::Reading);
    }
  } else if (int code = Look(folder, std::string(listed.name).c_str(), info); code != 0) {
    return code;
  }
  kind = S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::NotRegularFile;
  identity = IdentityOf(info);
  return 0;
}

int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile) {
  handle = kNoHandle;
  regularFile = listed.kind != EntryKind::NotRegularFile;
  if (!regularFile) {
    return 0;
  }
  int folder = FolderOf(listed);
  std::string name(listed.name);
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = -1;
  if (listed.kind == EntryKind::RegularFile) {
    fd = Raw().openAt(folder, name.c_str(), flags | O_NOFOLLOW, 0);
  }
  // A link, or a listed file replaced by one since (an index rebuilt and
  // moved into place as a link): looked at, and opened only when it leads
  // to a regular file. What is put in its place between the look and the
  // open is still never read.
  if (fd == -1 && (listed.kind == EntryKind::Unknown || errno == ELOOP)) {
    struct stat info {};
    if (int code = Look(folder, name.c_str(), info); code != 0) {
      return code;
    }
    regularFile = S_ISREG(info.st_mode);
    if (!regularFile) {
      return 0;
    }
    fd = Raw().openAt(folder, name.c_str(), flags, 0);
  }
  if (fd == -1) {
    return ErrorCode(Direction::Reading);
  }
  handle = fd;
  return 0;
}

int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size) {
  size.reset();
  struct stat info {};
  if (Raw().fstat(static_cast<int>(handle), &info) == -1) {
    return ErrorCode(Direction::Reading);
  }
  if (S_ISREG(info.st_mode)) {
    size = static_cast<long long>(info.st_size);
  }
  return 0;
}

int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got) {
  ssize_t n = Raw().read(static_cast<int>(handle), buffer.data(), buffer.size());
  if (n == -1) {
    return ErrorCode(Direction::Reading);
  }
  got = static_cast<std::size_t>(n);
  return 0;
}

}  // namespace

const System kHostSystem = {
    .takeOverHandlers = TakeOverSystemHandlers,
    .interruptArrived = InterruptArrived,
    .exitProcessNow = ExitProcessNow,
    .takeStandardHandles = TakeStandardHandles,
    .kindOfFile = KindOfFile,
    .writeSome = WriteSome,
    .closeHandle = CloseSystemHandle,
    .describeOpenFile = DescribeOpenFile,
    .writesAtEnd = WritesAtEnd,
    .openFolder = OpenFolder,
    .openForWriting = OpenForWriting,
    .emptyOpenFile = EmptyOpenFile,
    .duplicateDescriptor = DuplicateDescriptor,
    .removeCreated = RemoveCreated,
    .openListing = OpenListing,
    .nextListingEntry = NextListingEntry,
    .closeListing = CloseListing,
    .lookAtListed = LookAtListed,
    .openListedFile = OpenListedFile,
    .sizeIfRegularFile = SizeIfRegularFile,
    .readSome = ReadSome,
};

}  // namespace morlent
