/*
 * Checks how a 2048-byte index header is judged: whether a wanted label stands next to a given
 * sort order among the zero-ended strings of the name area. Tables of cases build a block from a
 * field count n and a body of strings, and a mismatch prints the case's fault text. The judgement
 * skips n + 1 strings, finds the sort order's first occurrence, then tries the label after it and,
 * failing that, the one before. Later tests take the case folding and the search alone; positions
 * there count from 1 at the area's first byte.
 */
#include "index/header_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "header_fixture.h"
#include "platform/code_page.h"

namespace morlent {
namespace {

using testing::HeaderBlock;
using testing::Strings;

// One byte longer than a label read from a header can be, so it serves both as a label that cannot
// match and as a string that has to be cut.
const std::string kLong26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The longest label that survives whole. It is built from kLong26, so it has to stay below it:
// globals of one file are initialised in the order they are written.
const std::string kLong25 = kLong26.substr(0, 25);

struct JudgeCase {
  const char* fault;  // what a wrong answer would show
  // Moves the start of the names: they begin at offset 6n + 203, so n = 7 puts body at 245 and n =
  // 255 at 1733, leaving just 315 bytes for it.
  std::uint8_t fieldCount;
  std::string body;
  // Both are given as they are compared, already upper-cased, because only the header's side is
  // folded. A lower-case ASCII letter here could match only as half of a double-byte character.
  std::string sortOrder, label;
  Verdict want;
};

// In the first case "T" and its zero take positions 1 and 2 and are skipped, "ASCII" takes 3 to 7,
// the byte at 8 is passed over unread, and the label starts at 9. That byte is normally the
// string's zero, but in "ASCIIXY" it is the X, which leaves "Y" as the label. Backward, a name
// inside a longer string yields that whole string, while a name that opens its string yields the
// string before.
TEST(JudgeHeaderBlock, Cases) {
  const JudgeCase cases[] = {
      {"forward label", 0, Strings({"T", "ASCII", "By City"}), "ASCII", "BY CITY",
       Verdict::MatchedForward},
      {"backward label after a different forward one", 0,
       Strings({"T", "By City", "ASCII", "By Name"}), "ASCII", "BY CITY", Verdict::MatchedBackward},
      {"neither label", 0, Strings({"T", "By City", "ASCII", "By Name"}), "ASCII", "BY ZIP",
       Verdict::LabelsDiffer},
      {"ASCII letters compared without case", 0, Strings({"T", "ascii", "by city"}), "ASCII",
       "BY CITY", Verdict::MatchedForward},
      {"accented bytes not folded", 0, Strings({"T", "ASCII", "\xe9t\xe9"}), "ASCII", "\xc9T\xc9",
       Verdict::LabelsDiffer},
      {"accented bytes exact", 0, Strings({"T", "ASCII", "\xe9t\xe9"}), "ASCII", "\xe9T\xe9",
       Verdict::MatchedForward},
      {"a 26-character label never matches", 0, Strings({"T", "ASCII", kLong26}), "ASCII", kLong26,
       Verdict::LabelsDiffer},
      {"a long header label is cut at 25", 0, Strings({"T", "ASCII", kLong26 + "XYZ"}), "ASCII",
       kLong25, Verdict::MatchedForward},
      {"a 25-byte string before is within reach", 0, Strings({"T", kLong25, "ASCII", "x"}), "ASCII",
       kLong25, Verdict::MatchedBackward},
      {"a 26-byte string before is out of reach", 0, Strings({"T", kLong26, "ASCII", "x"}), "ASCII",
       kLong25, Verdict::NoBackwardLabel},
      {"name inside a longer string: forward is the next string", 0,
       Strings({"T", "L1", "XASCII", "L2"}), "ASCII", "L2", Verdict::MatchedForward},
      {"name inside a longer string: backward is that string", 0,
       Strings({"T", "L1", "XASCII", "L2"}), "ASCII", "XASCII", Verdict::MatchedBackward},
      {"name inside a longer string: the string before is not tried", 0,
       Strings({"T", "L1", "XASCII", "L2"}), "ASCII", "L1", Verdict::LabelsDiffer},
      {"byte after the match passed over", 0, Strings({"T", "L1", "ASCIIXY", "L2"}), "ASCII", "Y",
       Verdict::MatchedForward},
      {"backward of a name that opens its string", 0, Strings({"T", "L1", "ASCIIXY", "L2"}),
       "ASCII", "L1", Verdict::MatchedBackward},
      {"empty forward label matches an empty label", 0, Strings({"T", "ASCII", ""}), "ASCII", "",
       Verdict::MatchedForward},
      {"empty sort order is found after the skipped strings", 0, Strings({"T", "LBL"}), "", "LBL",
       Verdict::MatchedForward},
      {"skipped strings are not searched", 0, Strings({"ASCII", "L"}), "ASCII", "L",
       Verdict::SortOrderAbsent},
      {"absent sort order rejects even a label at the start", 0, Strings({"LBL", "X"}), "ZZZ",
       "LBL", Verdict::SortOrderAbsent},
      {"first occurrence wins", 0, Strings({"T", "ASCII", "L1", "ASCII", "L2"}), "ASCII", "L2",
       Verdict::LabelsDiffer},
      {"n + 1 strings skipped for n = 0", 0, Strings({"ASCII", "WRONG", "ASCII", "RIGHT"}), "ASCII",
       "RIGHT", Verdict::MatchedForward},
      {"offset 6n + 203 for n = 7", 7,
       Strings({"a", "b", "c", "d", "e", "f", "g", "h", "ASCII", "L"}), "ASCII", "L",
       Verdict::MatchedForward},
      {"n = 255: strings from offset 1733, 256 skipped", 255,
       Strings({"a"}) + std::string(254, '\0') + Strings({"ASCII", "WRONG", "ASCII", "RIGHT"}),
       "ASCII", "RIGHT", Verdict::MatchedForward},
      {"match in the second half of the block", 0,
       Strings({"T", std::string(1500, 'x'), "ASCII", "L"}), "ASCII", "L", Verdict::MatchedForward},
      {"match after a partial match", 0, Strings({"T", "AAB", "L"}), "AB", "L",
       Verdict::MatchedForward},
      // The block's last byte is at position 1845 when n = 0.
      {"a name string running to the block's last byte is skipped whole", 0,
       std::string(1844, 'x') + "Z", "Z", "", Verdict::SortOrderAbsent},
      {"a label running to the block's last byte is read whole", 0,
       Strings({"T", std::string(1829, 'x'), "ASCII"}) + "By City", "ASCII", "BY CITY",
       Verdict::MatchedForward},
  };
  for (const JudgeCase& c : cases) {
    // No lead bytes are passed, so each byte is a character of its own and only a to z are folded;
    // 0xE9 and 0xC9 stay different.
    IndexFileJudgement got =
        JudgeHeaderBlock(HeaderBlock(c.fieldCount, c.body), c.sortOrder, c.label);
    EXPECT_EQ(got.verdict, c.want) << c.fault;
  }
}

// The label "X" fits neither side, so the first call has to read both labels before it gives up,
// and both can be checked.
TEST(JudgeHeaderBlock, ReportsTheLabelsAsTheHeaderHoldsThem) {
  // Compared upper-cased, reported in the header's own letter case.
  IndexFileJudgement got =
      JudgeHeaderBlock(HeaderBlock(0, Strings({"T", "By City", "ASCII", "By Name"})), "ASCII", "X");
  EXPECT_EQ(got.forwardLabel, "By Name");
  EXPECT_EQ(got.backwardLabel, "By City");
  got = JudgeHeaderBlock(HeaderBlock(0, Strings({"T", "ASCII", "By Name"})), "ASCII", "BY NAME");
  EXPECT_EQ((std::pair{got.verdict, got.forwardLabel}),
            (std::pair{Verdict::MatchedForward, std::string("By Name")}));
}

// The three strings end long before byte 2047, so the length alone decides between a match and
// TooShort.
TEST(JudgeHeaderBlock, BlockLength) {
  std::string body = Strings({"T", "ASCII", "L"});
  EXPECT_TRUE(JudgeHeaderBlock(HeaderBlock(0, body, 2048), "ASCII", "L").Matched());
  EXPECT_EQ(JudgeHeaderBlock(HeaderBlock(0, body, 2047), "ASCII", "L").verdict, Verdict::TooShort);
  // With an empty block there is no field count to read, so the length has to be tested before any
  // byte is.
  EXPECT_EQ(JudgeHeaderBlock({}, "ASCII", "L").verdict, Verdict::TooShort);
}

// The first string and the run of x take 2 + 1843 = 1845 bytes, which fills the area of a block
// with n = 0 exactly. The zero that ends the run is thus the first byte outside, and a search that
// went on past it would report a forward match.
TEST(JudgeHeaderBlock, BytesPastTheBlockPlayNoPart) {
  // The sort order and label lie just past byte 2047.
  std::string body = Strings({"T"}) + std::string(1845 - 2, 'x') + Strings({"", "ASCII", "L"});
  EXPECT_EQ(JudgeHeaderBlock(HeaderBlock(0, body, 4096), "ASCII", "L").verdict,
            Verdict::SortOrderAbsent);
}

// The first string to be skipped never ends, so the skip uses up the whole area and nothing is
// left to search, although every byte there equals the sort order.
TEST(JudgeHeaderBlock, FullBlockOfNonZeroBytesStaysInside) {
  // No zero byte anywhere in the name area: every scan must stop at its end.
  std::vector<unsigned char> block(2048, 'A');
  // The field count, which would otherwise be 65, the value of 'A'. Zero gives the longest name
  // area and 255, below, the shortest.
  block[33] = 0;
  EXPECT_EQ(JudgeHeaderBlock(block, "A", "A").verdict, Verdict::SortOrderAbsent);
  block[33] = 255;
  EXPECT_EQ(JudgeHeaderBlock(block, "A", "A").verdict, Verdict::SortOrderAbsent);
}

// The area of a block of no fields with text at position at, zero bytes
// elsewhere.
NameArea AreaOf(std::string_view text, std::size_t at = 1) {
  // Zero-filled, so the field count is 0 and position 1 falls at offset kFixedPartSize.
  std::array<unsigned char, kHeaderBlockSize> block{};
  // The copy is unchecked: text has to end by position 1845, as "ASCII" placed at 1841 just does.
  std::copy(text.begin(), text.end(),
            block.begin() + static_cast<std::ptrdiff_t>(kFixedPartSize + at - 1));
  return NameArea(block);
}

TEST(JudgeHeaderBlock, DoubleBytePagesWalkByCharacters) {
  // Shift-JIS (932): a trail byte may be an ASCII letter, which must never
  // be folded, and no match may begin or end inside a character.
  const std::string kCustomerData = "\x8c\xda\x8b\x71\x83\x66\x81\x5b\x83\x5e";  // 顧客データ
  // The same bytes with two trail bytes folded as if they were letters: 0x71 (q) to 0x51 (Q) and
  // 0x66 (f) to 0x46 (F).
  const std::string kFolded = "\x8c\xda\x8b\x51\x83\x46\x81\x5b\x83\x5e";        // 顧飢ェータ
  std::string fullWidth;  // ＡＢ…Ｍ: 13 characters, 26 bytes
  // The trail bytes run from 0x60 to 0x6c, mostly ASCII lower-case letters, so folding them would
  // show. A cut at 25 bytes would split the 13th pair; the pair is dropped whole, and 24 bytes
  // remain.
  for (char c = 0x60; c < 0x6d; ++c) {
    fullWidth += "\x82";
    fullWidth += c;
  }
  // Most fault texts here name the wrong outcome, not the expected one. In "\x83\x41SCII" the byte
  // 0x41 is an A but belongs to the pair before it, so the search may not start there. After 24
  // letters, a lone 0x81 makes 25 bytes and is kept, while 0x81 0x01 would make 26 and is dropped.
  const JudgeCase cases[] = {
      {"a label with lower-case trail bytes never matches its own header", 0,
       Strings({"T", "ASCII", kCustomerData}), "ASCII", kCustomerData, Verdict::MatchedForward},
      {"the label its trail bytes fold into matches", 0, Strings({"T", "ASCII", kFolded}), "ASCII",
       kCustomerData, Verdict::LabelsDiffer},
      {"a pair that differs in a trail byte's letter case matches", 0,
       Strings({"T", "ASCII", "\x8b\x51"}), "ASCII", "\x8b\x71", Verdict::LabelsDiffer},
      {"a sort order found from a trail byte", 0, Strings({"T", "\x83\x41SCII", "L"}), "ASCII", "L",
       Verdict::SortOrderAbsent},
      {"a sort order after a character that holds its first letter is lost", 0,
       Strings({"T", "\x83\x41SCII", "ASCII", "L"}), "ASCII", "L", Verdict::MatchedForward},
      {"a long label cut inside a character", 0, Strings({"T", "ASCII", fullWidth}), "ASCII",
       fullWidth.substr(0, 24), Verdict::MatchedForward},
      {"single bytes still fold", 0, Strings({"T", "ascii", "by \xb1"}), "ASCII", "BY \xb1",
       Verdict::MatchedForward},
      // The area's first byte begins a character: a label read back to
      // the start of the area keeps its trail byte's letter as it is.
      {"a label at the area's start read from inside its first character", 0,
       Strings({"\x8c\x61", "ASCII"}), "ASCII", "\x8c\x61", Verdict::MatchedBackward},
      // A lead byte pairs with whatever byte follows it but the zero that
      // ends the string: at the label's last place it is kept whole or cut.
      {"a lead byte that ends its string taken for half a pair", 0,
       Strings({"T", "ASCII", std::string(24, 'A') + "\x81"}), "ASCII",
       std::string(24, 'A') + "\x81", Verdict::MatchedForward},
      {"a lead byte and the byte 1 taken for two characters", 0,
       Strings({"T", "ASCII", std::string(24, 'A') + "\x81\x01"}), "ASCII", std::string(24, 'A'),
       Verdict::MatchedForward},
  };
  // Passing this set is what makes the walk go by pairs. The last check of the test leaves it out,
  // and the same customer label then fails against its own header.
  LeadBytes leads = FindCodePage(932)->leadBytes;
  for (const JudgeCase& c : cases) {
    EXPECT_EQ(
        JudgeHeaderBlock(HeaderBlock(c.fieldCount, c.body), c.sortOrder, c.label, leads).verdict,
        c.want)
        << c.fault;
  }
  // Big5 (950): the trail byte of 台 is "x".
  EXPECT_TRUE(JudgeHeaderBlock(HeaderBlock(0, Strings({"T", "ASCII", "\xa5\x78"})), "ASCII",
                               "\xa5\x78", FindCodePage(950)->leadBytes)
                  .Matched());
  // One byte to a character, as before: the trail is folded.
  EXPECT_FALSE(JudgeHeaderBlock(HeaderBlock(0, Strings({"T", "ASCII", kCustomerData})), "ASCII",
                                kCustomerData)
                   .Matched());
}

// Some literals are split after \x83 because a hex escape takes in every hex digit that follows,
// and the "a" would become part of it.
TEST(UpperCaseHeaderText, OnlyLettersThatStandForThemselves) {
  LeadBytes sjis = FindCodePage(932)->leadBytes;
  struct Case {
    const char* fault;  // what a wrong answer would show
    std::string text;
    // Null stands for a single-byte page, where 0x83 is a character by itself and the "a" after it
    // is folded.
    LeadBytes leads;
    std::string want;
  } cases[] = {
      {"a letter left lower case", ".xg1", nullptr, ".XG1"},
      {"the first letter left lower case", "xg1", sjis, "XG1"},
      {"a byte of a single-byte page taken for a lead byte",
       ".x\x83"
       "a",
       nullptr,
       ".X\x83"
       "A"},
      {"a trail byte folded",
       ".x\x83"
       "a",
       sjis,
       ".X\x83"
       "a"},
      {"a letter after a pair left lower case",
       ".\x83"
       "ag",
       sjis,
       ".\x83"
       "aG"},
  };
  for (const Case& c : cases) {
    // The function folds in place and the case is const, so it works on a copy.
    std::string text = c.text;
    UpperCaseHeaderText(text, c.leads);
    EXPECT_EQ(text, c.want) << c.fault;
  }
}

// The result is the position just after the match, and 0 means none: "ASCII" at 3 to 7 gives 8. An
// empty name ends where it starts, so it gives from itself.
TEST(FindSortOrder, Positions) {
  struct Case {
    const char* fault;
    NameArea area;
    std::string_view name;
    // Both limits are inclusive, and the whole name has to lie between them: with to = 6, a match
    // on 3 to 7 is refused. A from of 0 counts as 1, and a to beyond the area stops at its last
    // position, 1845. A match ending there returns 1846, one past the area, so a caller can't
    // assume that the result is a readable position.
    std::size_t from, to, want;
  } cases[] = {
      {"found: position just after it", AreaOf("xxASCIIyy"), "ASCII", 1, 2048, 8},
      {"bytes are upper-cased", AreaOf("xxasciiyy"), "ASCII", 1, 2048, 8},
      {"no backtracking fault", AreaOf("AAB"), "AB", 1, 2048, 4},
      {"a name at the first position missed", AreaOf("ASCII"), "ASCII", 1, 2048, 6},
      {"a search from position 0 not from the first", AreaOf("ASCII"), "ASCII", 0, 2048, 6},
      {"occurrence before from ignored", AreaOf("ABxAB"), "AB", 2, 2048, 6},
      {"empty name found at from", AreaOf("x"), "", 5, 2048, 5},
      {"ends on the last position", AreaOf("xxASCII"), "ASCII", 1, 7, 8},
      {"crosses the end", AreaOf("xxASCII"), "ASCII", 1, 6, 0},
      {"one character on the last position", AreaOf("xZ"), "Z", 1, 2, 3},
      {"the block's last byte not reached", AreaOf("ASCII", 1841), "ASCII", 1, 2048, 1846},
      {"read past the area", AreaOf("A", 1845), "AB", 1, 5000, 0},
      {"absent", AreaOf("ASCI"), "ASCII", 1, 2048, 0},
      {"from past to", AreaOf("AB"), "AB", 10, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSortOrder(c.area, c.name, c.from, c.to), c.want) << c.fault;
  }
}

}  // namespace
}  // namespace morlent
