#include "front/escape.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {
namespace {

// Each case as Linux shows it and as Windows does.
struct Shown {
  std::u32string_view text;
  std::string_view linux, windows;
  const char* fault;
};

void ExpectShown(std::span<const Shown> cases) {
  bool windows = kSystemByteEscape == ByteEscape::AngleHex;
  for (const Shown& c : cases) {
    EXPECT_EQ(EscapeForTerminal(c.text), windows ? c.windows : c.linux) << c.fault;
  }
}

TEST(EscapeForTerminal, ControlsAndBytesKeptApart) {
  const Shown cases[] = {
      {U"CUST.XG0", "CUST.XG0", "CUST.XG0", "a plain name changed"},
      {U"a\x1b[2Jb", "a\\033[2Jb", "a<1B>[2Jb", "a terminal escape got through"},
      {U"\x7f", "\\177", "<7F>", "DEL got through"},
      {std::u32string_view(U"\0", 1), "\\000", "<00>", "a zero byte got through"},
      {U"Caf\xe9 \x413", "Caf\xc3\xa9 \xd0\x93", "Caf\xc3\xa9 \xd0\x93", "a letter escaped"},
      {U"a\x9b"
       U"1m",
       "a\\302\\233"
       "1m",
       "a<C2><9B>1m", "a C1 control got through"},
      {U"A\xdc82", "A\\202", "A<82>", "a byte kept apart shown as a character"},
      {U"\xdc80\xdcff", "\\200\\377", "<80><FF>", "the first or the last byte kept apart shown"},
      {U"\x1f~\x80\x9f\xa0", "\\037~\\302\\200\\302\\237\xc2\xa0", "<1F>~<C2><80><C2><9F>\xc2\xa0",
       "an edge of the C0 or C1 controls moved"},
      {U"\x2080", "\xe2\x82\x80", "\xe2\x82\x80", "a character ending in 0x80 escaped"},
  };
  ExpectShown(cases);
}

TEST(EscapeForTerminal, NoControlReordersTheLine) {
  // Each bidirectional control, and the letters beside them, which stay.
  const Shown cases[] = {
      {U"a\x061C", "a\\330\\234", "a<D8><9C>", "ALM"},
      {U"\x200E\x200F", "\\342\\200\\216\\342\\200\\217", "<E2><80><8E><E2><80><8F>", "LRM, RLM"},
      {U"\x202A", "\\342\\200\\252", "<E2><80><AA>", "LRE"},
      {U"\x202E", "\\342\\200\\256", "<E2><80><AE>", "RLO"},
      {U"\x2066", "\\342\\201\\246", "<E2><81><A6>", "LRI"},
      {U"\x2069", "\\342\\201\\251", "<E2><81><A9>", "PDI"},
      {U"\x200D\x2029\x202F\x206A", "\xe2\x80\x8d\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa",
       "\xe2\x80\x8d\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa", "no controls of it"},
  };
  ExpectShown(cases);
}

TEST(EscapeForTerminal, EveryEscapeReadsBackAsWhatItWas) {
  // On Windows a path reads exactly as typed, digits after a backslash
  // included; on Linux a backslash is a byte of a name, always escaped.
  // What would read as an escape, or end a quoted text, is escaped too.
  const Shown cases[] = {
      {U"C:\\Users\\First Last\\", "C:\\134Users\\134First Last\\134", "C:\\Users\\First Last\\",
       "a folder's path changed"},
      {U"C:\\DATA\\2024\\CUST", "C:\\134DATA\\1342024\\134CUST", "C:\\DATA\\2024\\CUST",
       "a backslash before digits"},
      {U"\\134", "\\134134", "\\134", "an escape typed"},
      {U"By \"City\"", "By \\\"City\\\"", "By <22>City<22>", "a quote inside a quote"},
      {U"<1B>", "<1B>", "<3C>1B<3E>", "an escape form typed"},
  };
  ExpectShown(cases);
}

}  // namespace
}  // namespace morlent
