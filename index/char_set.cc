#include "index/char_set.h"

#include "platform/calls.h"
#include "platform/code_page.h"

namespace morlent {

bool IsUnicodePage(int codePage) {
  return codePage == 1200 || codePage == 1201 || codePage == 65000 || codePage == kUtf8CodePage;
}

DefaultChoice ChooseDefaultCharSet(int systemPage, int oemPage, SystemPageFacts (*factsOf)(int)) {
  // A page DOS programs wrote headers in: one the program carries, or one
  // the system describes whose bytes 32 to 126 are ASCII.
  auto dosPage = [&](int page) {
    if (IsUnicodePage(page)) {
      return false;
    }
    if (page == kBytesAsTyped.codePage || FindCodePage(page) != nullptr) {
      return true;
    }
    SystemPageFacts facts = factsOf(page);
    return facts.maxBytes > 0 && facts.keepsAscii;
  };
  DefaultChoice choice{.set = {.codePage = systemPage}};
  if (!dosPage(choice.set.codePage)) {
    choice.setAside = choice.set.codePage;
    choice.set.codePage = oemPage;
    choice.found = dosPage(choice.set.codePage);
  }
  if (choice.set != kBytesAsTyped && FindCodePage(choice.set.codePage) == nullptr &&
      factsOf(choice.set.codePage).maxBytes > 2) {
    choice.found = false;
    choice.longCharacters = true;
  }
  return choice;
}

DefaultChoice DefaultCharSet() {
  return ChooseDefaultCharSet(platform::CodePage(), platform::OemCodePage(), [](int codePage) {
    std::string printable;
    std::u32string ascii;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
      printable += static_cast<char>(c);
      ascii += c;
    }
    std::optional<std::u32string> read = platform::Decode(printable, codePage);
    return SystemPageFacts{.maxBytes = platform::ShapeOfPage(codePage).maxBytes,
                           .keepsAscii = read == ascii};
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
  SystemPageShape shape = platform::ShapeOfPage(set.codePage);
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
  // What the system reads counts only where it writes it back as the same
  // bytes: a page may read a byte it has no character for as another
  // letter (US-ASCII reads 0xE9 as "i").
  auto readBack = [&](std::string_view part) -> std::optional<std::u32string> {
    std::optional<std::u32string> text = platform::Decode(part, set.codePage);
    if (!text) {
      return std::nullopt;
    }
    std::string utf8;
    for (char32_t c : *text) {
      AppendUtf8(utf8, c);
    }
    std::optional<std::string> again = platform::Encode(utf8, set.codePage);
    return again && *again == part ? text : std::nullopt;
  };
  if (std::optional<std::u32string> text = readBack(bytes)) {
    return *text;
  }
  // Not text of that page as a whole: each byte beyond ASCII that the page
  // reads and writes back alone is its character (in a page of one byte a
  // character), every other kept as a byte.
  bool oneByte = platform::ShapeOfPage(set.codePage).maxBytes == 1;
  std::u32string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    std::optional<std::u32string> alone =
        oneByte && byte >= 0x80 ? readBack(bytes.substr(at, 1)) : std::nullopt;
    if (alone && alone->size() == 1) {
      text += *alone;
    } else {
      text += byte < 0x80 ? char32_t{byte} : static_cast<char32_t>(kKeptByteBase + byte);
    }
  }
  return text;
}

}  // namespace morlent
