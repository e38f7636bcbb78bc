/*
 * Picks the converter for header text: bytes as typed pass through, a page with a table of the
 * program's own uses that table, and any other page goes to the system.
 */
#include "platform/char_set.h"

#include "platform/char_set_system.h"
#include "platform/code_page.h"

namespace morlent {

std::optional<std::string> EncodeForHeader(std::string_view typed, CharSet set) {
  if (set == kBytesAsTyped) {
    return std::string(typed);
  }
  const CodePageTable* page = FindCodePage(set.codePage);
  return page != nullptr ? EncodeInCodePage(typed, *page) : SystemEncode(typed, set.codePage);
}

// Null covers a page without a table here as well, so it does not prove that the page is
// single-byte.
const std::uint8_t* LeadBytesOf(CharSet set) {
  const CodePageTable* page = set == kBytesAsTyped ? nullptr : FindCodePage(set.codePage);
  return page != nullptr ? page->leadBytes : nullptr;
}

std::u32string DecodeHeaderText(std::string_view bytes, CharSet set) {
  if (set == kBytesAsTyped) {
    return DecodeUtf8(bytes);
  }
  const CodePageTable* page = FindCodePage(set.codePage);
  return page != nullptr ? DecodeFromCodePage(bytes, *page) : SystemDecode(bytes, set.codePage);
}

}  // namespace morlent
