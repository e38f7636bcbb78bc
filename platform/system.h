// What each system gives the program: the primitives that both systems
// provide and platform/'s shared services stand on, as one table (System),
// and what only Windows has beside it (windows_port.h). Each system fills
// them in its own files (system_posix.cc, system_win32*.cc); no other file
// includes a system header. Only the caller layer (calls.h) calls through
// TheSystem(), so that a test can put a system of its own in its place.
//
// Codes are the run's own (error_codes.h), 0 for success. A call a signal
// interrupted returns kInterruptedCall, for the caller layer to make again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/error_codes.h"

namespace morlent {

// An open file or a listing: a descriptor or a DIR on POSIX, a HANDLE on
// Windows, held in one integer type so that the records above need no
// system header.
using SystemHandle = std::intptr_t;
inline constexpr SystemHandle kNoHandle = -1;  // also Windows' invalid handle

// The bytes that end a directory in a path as typed: "/" and "\" on Linux,
// where batch jobs from DOS still write "\"; those and ":" on Windows.
extern const std::string_view kTypedDirSeparators;

// The bytes that end a directory in a system path: "/" on Linux, where any
// other byte may stand in a name; "\", "/" and ":" on Windows. The first
// is the one a typed separator becomes.
extern const std::string_view kSystemDirSeparators;

// The end of a system line, for text for people (the help text, the
// trace): LF on POSIX, CR LF on Windows.
extern const std::string_view kSystemLineEnd;

// How text for people writes a byte that must not reach a terminal as
// itself: \ooo, three octal digits, on Linux, where a name may hold any
// other byte; <XX>, two hex digits between angle brackets, on Windows,
// where no name can hold "<" or ">", so that a path with a backslash
// before digits (C:\DATA\2024) still reads as typed.
enum class ByteEscape { Octal, AngleHex };
extern const ByteEscape kSystemByteEscape;

// Whether the system keeps names as text that can be written in a code page
// (Windows), rather than as the bytes on disk (Linux).
extern const bool kNamesAreText;

// Whether the system names the run's own descriptors by path: /dev/stdout,
// /dev/stderr, /dev/fd/N and /proc/self/fd/N on Linux, as a shell hands
// them over (its process substitution among them).
extern const bool kNamesOwnDescriptors;

// Whether the system makes a file named with trailing dots or blanks
// without them (Windows, but for a path in the \\?\ form, taken as typed).
extern const bool kDropsTrailingDots;

enum class FileKind { NotAskedYet, CharacterDevice, DiskFile, Other };

// A file itself, whatever path names it: device and inode on POSIX; on
// Windows the volume serial number and the file ID (128 bits on ReFS).
struct FileIdentity {
  std::uint64_t volume = 0;  // 0: the system could not tell it
  std::uint64_t file = 0;
  std::uint64_t fileHigh = 0;
};

// Whether a and b are one file. A volume the system could not tell (Wine
// gives none for a standard file it handed over) is taken as the other's:
// at worst a file of another volume with the same ID is taken for it, and
// the run stops rather than writes.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.file == b.file && a.fileHigh == b.fileHigh &&
         (a.volume == b.volume || a.volume == 0 || b.volume == 0);
}

// What the listing tells of an entry. On POSIX links, and entries of file
// systems that give no type, are Unknown until the system is asked; on
// Windows every listed entry is a file, and what it leads to shows when it
// is opened.
enum class EntryKind { RegularFile, NotRegularFile, Unknown };

struct ListingEntry {
  ListingEntry() = default;
  // name may view text: a copy would view the original's.
  ListingEntry(const ListingEntry&) = delete;
  ListingEntry& operator=(const ListingEntry&) = delete;

  // Bare, as a system path component; valid until the next call on the
  // listing. It views the system's own record where the system lists names
  // as the program takes them, else text.
  std::string_view name;
  std::string text;
  EntryKind kind = EntryKind::NotRegularFile;
  bool hidden = false;  // never listed: a dot name on POSIX; on Windows a
                        // directory, a hidden or a system file, as DOS's
                        // archive mask had it
};

// A file as the search listed it, for opening it where it was listed.
struct ListedFile {
  SystemHandle listing;   // the listing, whose folder the system opens relative to (POSIX)
  std::string_view dir;   // the folder's system path, where it opens by path (Windows)
  std::string_view name;  // exactly as listed
  EntryKind kind;         // what the listing told of it
};

// The standard files as the run found them (System::takeStandardHandles).
struct StandardHandles {
  SystemHandle output = kNoHandle;
  SystemHandle error = kNoHandle;
};

// What the system says of an open file (System::describeOpenFile).
struct OpenFileFacts {
  bool regularFile = false;  // a regular file: neither a folder, a device nor a pipe
  long long size = 0;        // of a regular file
  FileIdentity identity;     // of a regular file or a folder
  std::uint64_t links = 0;   // the names the file has; 0 where the system cannot tell
  // The mount the file was reached through, where the system tells it
  // (Linux): a file bind-mounted over a name is another mount's.
  std::optional<std::uint64_t> mount{};
};

// What opening a name for writing found (System::openForWriting).
struct OpenedForWriting {
  SystemHandle handle = kNoHandle;
  bool created = false;  // no entry had the name: this open made the file
  // Set, with nothing opened, when the name is a symbolic link: its text,
  // for the caller to follow (POSIX).
  std::optional<std::string> linkTarget{};
};

// ---- The system

// The primitives both systems give, as one table: one constant instance per
// system (kHostSystem, in its own file), a fake one in the tests. Each is a
// system call or close to one; the policy above them (following a link,
// comparing folders, making an interrupted call again) is written once, in
// the files above. Only the caller layer (calls.h) calls them.
struct System {
  // ---- The run

  // Takes over the keyboard interrupt, makes a reader that has gone or a
  // size limit show as a failed write, never lets a device error prompt the
  // user.
  void (*takeOverHandlers)();

  // Whether a keyboard interrupt has come in.
  bool (*interruptArrived)();

  // Ends the process at once, never returning. What takeOverHandlers took is given back
  // first where it would outlive the process (the Windows error mode); a
  // POSIX signal handler ends with the process.
  void (*exitProcessNow)(int status);

  // ---- Files

  // The standard files as the run found them: one closed at start is
  // kNoHandle, so that the failure shows at the step that writes (on POSIX a
  // closed 0, 1 or 2 is also opened on /dev/null, so that no file the run
  // opens takes its number). Asked once. A code when that cannot be done:
  // the run then must not go on, since a file it opens could take the
  // number of standard output or standard error.
  int (*takeStandardHandles)(StandardHandles& handles);

  // What the open file handle is; Other when the system cannot tell.
  FileKind (*kindOfFile)(SystemHandle handle);

  // One write of up to text.size() bytes; written tells how many it took.
  int (*writeSome)(SystemHandle handle, std::string_view text, std::size_t& written);

  // Closes handle once and leaves no handle in its place: 0, or the code of
  // the failure in direction. A close is never tried again, since the handle
  // is given up whatever it returns.
  int (*closeHandle)(SystemHandle& handle, Direction direction);

  // What the open file or folder handle is, as the system records it.
  int (*describeOpenFile)(SystemHandle handle, OpenFileFacts& facts);

  // Whether every write to handle goes to the file's end, as a shell's ">>"
  // opens it (POSIX); false where the system cannot tell (Windows).
  bool (*writesAtEnd)(SystemHandle handle);

  // ---- The result file

  // Opens the folder dir (a system path, the current directory when empty)
  // to create a file in: the result's name is then judged and opened in
  // the folder that was judged. On Windows it is held without delete
  // sharing, so that no one can rename it meanwhile.
  int (*openFolder)(const std::string& dir, SystemHandle& folder);

  // Opens name in folder (dir its path) for writing, never emptying it: a
  // new file when no entry has the name (created), else the existing one.
  // A symbolic link in name's place is never followed here: linkTarget
  // then holds its text and nothing is opened. A FIFO waits until it has
  // a reader, and gives up at a keyboard interrupt. The file is one of
  // folder's, whatever its path names by now (a junction re-pointed since
  // the folder was opened); without a folder (a device's), it is opened by
  // its path.
  int (*openForWriting)(SystemHandle folder, const std::string& dir, std::string_view name,
                        OpenedForWriting& opened);

  // Empties the open file; what is written next goes to its start.
  int (*emptyOpenFile)(SystemHandle handle);

  // Another handle to the run's own descriptor number descriptor (POSIX):
  // the same open file, whatever became of any name it had.
  int (*duplicateDescriptor)(int descriptor, SystemHandle& copy);

  // Removes the file openForWriting created as name in folder: through its
  // handle (Windows), or by the name once it is known to name that file
  // still (POSIX). file stays open.
  int (*removeCreated)(SystemHandle folder, std::string_view name, SystemHandle file);

  // ---- Listing a folder

  // Starts listing folder and gives its first entry; kFileNotFound when it
  // has none. The system may leave out entries that cannot be files of
  // tableName (Windows asks for TABLE.* when the name has no wildcard); every
  // entry is still judged by the table's name rule.
  int (*openListing)(const std::string& folder, std::string_view tableName, SystemHandle& listing,
                     ListingEntry& first);

  // The next entry; kNoMoreFiles after the last.
  int (*nextListingEntry)(SystemHandle listing, ListingEntry& entry);

  void (*closeListing)(SystemHandle& listing);

  // What a listed name leads to now, links followed: whether it is a
  // regular file, and its identity; of the listed folder itself when
  // listed.name is empty. A name no longer there gives kFileNotFound or
  // kPathNotFound. Windows lists no entry of unknown kind: the kind there
  // is the listing's.
  int (*lookAtListed)(const ListedFile& listed, EntryKind& kind, FileIdentity& identity);

  // Opens a listed file for reading only, where it was listed and by the
  // exact name the listing gave, and only when it is a regular file: opening
  // a FIFO or a device is already a side effect (a writer released, a tape
  // rewound). An entry listed as a regular file is opened without following
  // a link; a link put in its place since, and an entry of Unknown kind, is
  // looked at first and opened only when it leads to a regular file. The open
  // never blocks, so that a FIFO swapped in cannot hang the search: one put
  // in the file's place between the look and the open is opened so, found
  // to be no regular file, and closed unread. Others may go on reading,
  // writing or renaming the file meanwhile. regularFile is false, with
  // nothing left open and 0 returned, when the entry is no regular file.
  int (*openListedFile)(const ListedFile& listed, SystemHandle& handle, bool& regularFile);

  // The size of the open file when it is a regular file, none when it is
  // anything else (a directory, a device, a FIFO).
  int (*sizeIfRegularFile)(SystemHandle handle, std::optional<long long>& size);

  // One read of up to buffer.size() bytes; got is 0 at the end of the file.
  int (*readSome)(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got);
};

// The system this program was built for.
extern const System kHostSystem;

// The code for a failed system call of that system: errno on POSIX,
// GetLastError() on Windows; never 0 here. Only EIO depends on direction.
// A plain function of each system's own file: the primitives map their
// failures with it, and the tests' fake maps a planted native code alike.
int ErrorCodeFor(int errnum, Direction direction);

// The system the run calls through: kHostSystem unless a test set its own.
const System& TheSystem();

// Makes system the one the run calls through, for a test; the program keeps
// kHostSystem.
void UseSystem(const System& system);

}  // namespace morlent
