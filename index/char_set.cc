/*
 * Chooses the code page header text is compared in, and converts text to and from it. The choice
 * depends only on the arguments passed in; DefaultCharSet supplies the system's answers. Lead
 * bytes and decoding go by the same order: bytes as typed first, then a page with a table here,
 * then the system.
 */
#include "index/char_set.h"

#include "platform/code_page.h"
#include "platform/system.h"

namespace morlent {

bool IsUnicodePage(int codePage) {
  return codePage == 1200 || codePage == 1201 || codePage == 65000 || codePage == kUtf8CodePage;
}

DefaultChoice ChooseDefaultCharSet(int systemPage, int oemPage, int (*maxBytesOf)(int)) {
  DefaultChoice choice{.set = {.codePage = systemPage}};
  if (IsUnicodePage(choice.set.codePage)) {
    choice.setAside = choice.set.codePage;
    choice.set.codePage = oemPage;
    // With system page 65001 and OEM page 850, setAside is 65001, set takes 850 and found stays
    // true; were the OEM page 65001 too, found would turn false.
    choice.found = !IsUnicodePage(choice.set.codePage);
  }
  // The order of the tests keeps maxBytesOf from being asked about page 0 or a page that has a
  // table.
  if (choice.found && choice.set != kBytesAsTyped && FindCodePage(choice.set.codePage) == nullptr &&
      maxBytesOf(choice.set.codePage) > 2) {
    choice.found = false;
    choice.longCharacters = true;
  }
  return choice;
}

DefaultChoice DefaultCharSet() {
  return ChooseDefaultCharSet(TheSystem().codePage(), TheSystem().oemCodePage(), [](int codePage) {
    return TheSystem().shapeOfPage(codePage).maxBytes;
  });
}

std::optional<std::string> EncodeForHeader(std::string_view typed, CharSet set) {
  if (set == kBytesAsTyped) {
    return std::string(typed);
  }
  return EncodeText(typed, set.codePage);
}

std::optional<std::string> ListedNameForHeader(std::string_view listed, CharSet set) {
  return kNamesAreText ? EncodeForHeader(listed, set) : std::string(listed);
}

const std::uint8_t* LeadBytesOf(CharSet set, std::array<std::uint8_t, 256>& held) {
  if (set == kBytesAsTyped) {
    return nullptr;
  }
  if (const CodePageTable* page = FindCodePage(set.codePage)) {
    return page->leadBytes;
  }
  // A double-byte page only the system knows (1361, Johab): its lead bytes
  // as the system gives them.
  SystemPageShape shape = TheSystem().shapeOfPage(set.codePage);
  // One flag per byte value can describe pairs only, so a page of any other length gets null and
  // held is left untouched.
  if (shape.maxBytes != 2) {
    return nullptr;
  }
  held = shape.leadBytes;
  return held.data();
}

std::u32string DecodeHeaderText(std::string_view bytes, CharSet set) {
  if (set == kBytesAsTyped) {
    return DecodeUtf8(bytes);
  }
  if (const CodePageTable* page = FindCodePage(set.codePage)) {
    return DecodeFromCodePage(bytes, *page);
  }
  if (std::optional<std::u32string> text = TheSystem().decode(bytes, set.codePage)) {
    return *text;
  }
  // Not text of that page: every byte beyond ASCII is kept as a byte.
  std::u32string text;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // Byte 0x41 becomes U+0041, while 0xE9 becomes kKeptByteBase + 0xE9.
    text += byte < 0x80 ? char32_t{byte} : static_cast<char32_t>(kKeptByteBase + byte);
  }
  return text;
}

}  // namespace morlent
