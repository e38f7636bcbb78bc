// The index header block and the judgement made on it: whether an index file
// was built under a label for a sort order. A pure function of the bytes, so
// that the check of a real file, the tests and the fuzz target share it.
//
// The block is the first 2048 bytes of an index file. Byte 33 holds the field
// count n. The name strings begin at offset 6·n + 203, past the fixed part and
// the per-field entries: n + 1 zero-terminated strings, then the sort-order
// names, each with its index label beside it, also zero-terminated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morlent {

inline constexpr std::size_t kHeaderBlockSize = 2048;
inline constexpr std::size_t kFieldCountOffset = 33;
// What precedes the name strings: a fixed part of 203 bytes, and an entry of
// 6 bytes for each field.
inline constexpr std::size_t kFixedPartSize = 203;
inline constexpr std::size_t kFieldEntrySize = 6;
inline constexpr std::size_t kLabelCapacity = 25;  // a label longer than this is cut
// How far before the sort-order name the zero byte that opens its label may lie.
inline constexpr std::size_t kBackwardReach = kLabelCapacity + 1;

// The rest of the header block from the name strings on, as positions 1 to
// 2048. Positions past the end of the block hold zero bytes.
class NameArea {
 public:
  // Fills from a whole header block (2048 bytes).
  explicit NameArea(std::span<const unsigned char, kHeaderBlockSize> block);
  NameArea() = default;

  static constexpr std::size_t kLast = kHeaderBlockSize;
  unsigned char At(std::size_t position) const { return bytes_[position - 1]; }

 private:
  std::array<unsigned char, kHeaderBlockSize> bytes_{};
};

// The lead bytes of a double-byte code page, 256 flags, or null where the
// header text has one byte to a character.
using LeadBytes = const std::uint8_t*;

// Which positions of an area begin a character, in a double-byte code page:
// each string is walked by its characters from its start, a lead byte and
// the byte after it making one, a zero byte always ending the string.
class CharacterStarts {
 public:
  CharacterStarts(const NameArea& area, LeadBytes leadBytes);
  bool At(std::size_t position) const { return starts_[position]; }

 private:
  std::array<bool, NameArea::kLast + 2> starts_{};
};

// The position just after the first occurrence of name at or after from that
// lies whole within positions from to to, bytes compared upper-cased; name is
// upper case already. 0 when there is none; from itself for an empty name.
// With starts (a double-byte page) an occurrence runs from a character's
// start to a character's end, and a trail byte is never upper-cased.
std::size_t FindSortOrder(const NameArea& area, std::string_view name, std::size_t from,
                          std::size_t to, const CharacterStarts* starts = nullptr);

// ASCII letters upper-cased, in a double-byte page only those that stand
// for themselves, never a trail byte.
void UpperCaseHeaderText(std::string& text, LeadBytes leadBytes);

enum class Verdict {
  MatchedForward,   // the label after the sort-order name matched
  MatchedBackward,  // the label before it matched
  Gone,             // no longer there since the listing named it
  NotRegularFile,   // a directory, a device, a FIFO: never read
  CannotOpen,       // for any other reason: its answer is unknown
  CannotRead,       // its answer is unknown
  InUse,     // held by another program, opened without sharing or locked: its answer is unknown
  TooShort,  // fewer than 2048 bytes
  SortOrderAbsent,
  NoBackwardLabel,  // the forward label differs and no label opens within reach before
  LabelsDiffer,
};

// The verdict on a candidate index file: on the file itself (it could not
// be opened or read, or is no regular file) or on its header block, with the
// labels read from the block.
struct IndexFileJudgement {
  Verdict verdict = Verdict::SortOrderAbsent;
  std::string forwardLabel;   // as the header holds it; set once the sort order was found
  std::string backwardLabel;  // as the header holds it; set when it was read
  int failure = 0;            // the code of a file that could not be opened or read
  int closeFailure = 0;       // the code of a failed close, which stops the run
  bool Matched() const {
    return verdict == Verdict::MatchedForward || verdict == Verdict::MatchedBackward;
  }
  // Whether the file could not be judged: it may be the match all the same.
  bool Unknown() const {
    return verdict == Verdict::CannotOpen || verdict == Verdict::CannotRead ||
           verdict == Verdict::InUse;
  }
};

// Judges what a candidate file supplied of its header block; bytes past the
// block play no part. sortOrder and indexLabel are upper case, written in
// the header's code page, whose lead bytes are leadBytes when it has
// characters of two bytes.
IndexFileJudgement JudgeHeaderBlock(std::span<const unsigned char> bytes,
                                    std::string_view sortOrder, std::string_view indexLabel,
                                    LeadBytes leadBytes = nullptr);

}  // namespace morlent
