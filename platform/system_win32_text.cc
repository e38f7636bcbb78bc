// The program's primitives on Windows for names, paths and text: the wide
// calls' text in WTF-8, the system's code pages, the folder as it is listed.
#include <algorithm>

#include "platform/code_page.h"
#include "platform/system_win32.h"

namespace morlent {

// A drive letter ends a directory too, so that C:CUST lists and opens the
// files of the current directory of drive C: alike.
const std::string_view kTypedDirSeparators = "\\/:";
const std::string_view kSystemDirSeparators = "\\/:";
const std::string_view kSystemLineEnd = "\r\n";
const bool kNamesAreText = true;
const bool kDropsTrailingDots = true;
const bool kNamesOwnDescriptors = false;
const ByteEscape kSystemByteEscape = ByteEscape::AngleHex;

// WTF-8 both ways: UTF-8 in which a surrogate that has no partner is
// written as any other code point, so that every name Windows can hold
// comes back unchanged.
std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::optional<char32_t> point = NextWtf8(text, at);
    if (!point) {
      wide += L'\uFFFD';  // no text of ours holds such bytes
      ++at;
    } else if (*point >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((*point - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((*point - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(*point);
    }
  }
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    char32_t point = text[at];
    if (point >= 0xD800 && point <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[++at] - 0xDC00);
    }
    AppendUtf8(bytes, point);  // a lone surrogate too
  }
  return bytes;
}

namespace {

// The text a call of the GetFullPathNameW kind writes: the length it gives
// is the text's when the buffer held it, else the size it needs. Most paths
// fit the first buffer, which spares the call that asks for the size; none
// when the call fails or the text grew between the two calls.
template <typename Call>
std::optional<std::wstring> SizedText(Call call) {
  std::wstring text(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
    if (length == 0) {
      return std::nullopt;
    }
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.assign(length, L'\0');
  }
  return std::nullopt;
}

// path made absolute by the system; empty when it cannot be.
std::wstring FullPath(const std::wstring& path) {
  return SizedText([&](wchar_t* buffer, DWORD size) {
           return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
         })
      .value_or(std::wstring());
}

// path with its short names made long ones; none when it is not there.
std::optional<std::wstring> LongWidePath(const std::wstring& path) {
  return SizedText(
      [&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(path.c_str(), buffer, size); });
}

// An absolute path with the \\?\ prefix, which takes it whole, at any
// length; a share (\\server\share) takes the UNC form of it.
std::wstring PrefixedPath(const std::wstring& full) {
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
    return full;
  }
  return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

}  // namespace

bool IsDevicePath(const std::wstring& path) {
  std::wstring full = path.starts_with(L"\\\\.\\") ? path : FullPath(path);
  return full.starts_with(L"\\\\.\\");
}

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideFromUtf8(path);
  if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) {
    return wide;
  }
  std::wstring full = FullPath(wide);
  return full.empty() ? wide : PrefixedPath(full);
}

std::optional<std::wstring> NameAsOpenedIn(std::string_view dir, std::string_view name) {
  std::wstring wide = WideFromUtf8(name);
  if (dir.starts_with("\\\\?\\")) {
    return wide.empty() || wide == L"." || wide == L".." ? std::nullopt
                                                         : std::optional<std::wstring>(wide);
  }
  std::wstring folder = FullPath(WideFromUtf8(dir.empty() ? std::string_view(".") : dir));
  std::wstring full = FullPath(WideFromUtf8(std::string(dir) + std::string(name)));
  while (!folder.empty() && folder.back() == L'\\') {
    folder.pop_back();
  }
  std::size_t cut = full.rfind(L'\\');
  if (folder.empty() || cut == std::wstring::npos || cut + 1 == full.size() ||
      full.compare(0, cut, folder) != 0 || cut != folder.size()) {
    return std::nullopt;
  }
  return full.substr(cut + 1);
}

std::wstring AbsoluteFolder(std::string_view dir) {
  std::wstring wide = WideFromUtf8(dir.empty() ? std::string_view(".") : dir);
  std::wstring folder;
  if (wide.starts_with(L"\\\\?\\")) {
    // Taken as typed, as the system takes such a path: only "/" is turned,
    // since either separator may be typed.
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    folder = wide;
  } else if (wide.starts_with(L"\\\\.\\")) {
    // A device path is normalised by the system like any other; in the
    // \\?\ form it then stays as it is for the listing and every open.
    folder = FullPath(wide);
    if (!folder.empty()) {
      folder[2] = L'?';
    }
  } else {
    folder = FullPath(wide);
    folder = folder.empty() ? folder : PrefixedPath(folder);
  }
  if (folder.empty()) {
    return {};
  }
  if (!folder.ends_with(L'\\')) {
    folder += L'\\';
  }
  return folder;
}

std::wstring ExactWidePath(std::string_view dir, std::string_view name) {
  std::wstring folder = AbsoluteFolder(dir);
  if (folder.empty()) {
    return WidePath(std::string(dir) + std::string(name));
  }
  return folder + WideFromUtf8(name);
}

bool SameNameCharacter(char32_t a, char32_t b) {
  if (a == b) {
    return true;
  }
  if (a > 0xFFFF || b > 0xFFFF) {
    return false;  // the file system folds no character beyond the first plane
  }
  auto wa = static_cast<wchar_t>(a);
  auto wb = static_cast<wchar_t>(b);
  return CompareStringOrdinal(&wa, 1, &wb, 1, TRUE) == CSTR_EQUAL;
}

int SystemCodePage() {
  // Without a console GetConsoleCP gives 0.
  UINT console = GetConsoleCP();
  return static_cast<int>(console != 0 ? console : GetOEMCP());
}

int SystemOemCodePage() { return static_cast<int>(GetOEMCP()); }

SystemPageShape ShapeOfSystemPage(int codePage) {
  CPINFOEXW info{};
  SystemPageShape shape;
  if (!TheWin32Calls().getCodePageInfo(static_cast<UINT>(codePage), 0, &info)) {
    return shape;
  }
  shape.maxBytes = static_cast<int>(info.MaxCharSize);
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
    for (int byte = info.LeadByte[i]; byte <= info.LeadByte[i + 1]; ++byte) {
      shape.leadBytes[static_cast<std::size_t>(byte)] = 1;
    }
  }
  return shape;
}

std::optional<std::string> SystemEncode(std::string_view utf8, int codePage) {
  std::wstring wide = WideFromUtf8(utf8);
  if (wide.empty()) {
    return std::string();
  }
  auto page = static_cast<UINT>(codePage);
  int size = static_cast<int>(wide.size());
  int length = WideCharToMultiByte(page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  // A character the page lacks comes out as a best fit or a default
  // character, which then reads back as another: only a text that reads
  // back as it was written is the typed text.
  int back = TheWin32Calls().multiByteToWideChar(page, 0, bytes.data(), length, nullptr, 0);
  std::wstring read(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
  TheWin32Calls().multiByteToWideChar(page, 0, bytes.data(), length, read.data(), back);
  if (read != wide || Utf8FromWide(wide) != utf8) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::u32string> SystemDecode(std::string_view bytes, int codePage) {
  auto page = static_cast<UINT>(codePage);
  int size = static_cast<int>(bytes.size());
  int length = TheWin32Calls().multiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                                   nullptr, 0);
  if (bytes.empty() || length <= 0) {
    return std::nullopt;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  TheWin32Calls().multiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                                      length);
  return DecodeUtf8(Utf8FromWide(wide));
}

int PeoplesCodePage(int lookupPage) {
  UINT console = GetConsoleOutputCP();
  return console != 0 ? static_cast<int>(console) : lookupPage;
}

std::string SystemCommandLine() {
  // Split by the program rather than by shell32, whose loading would cost
  // more than the whole run.
  return Utf8FromWide(GetCommandLineW());
}

std::string ListingPath(const std::string& dir) {
  std::wstring folder = AbsoluteFolder(dir);
  return folder.empty() ? dir : Utf8FromWide(folder);
}

std::optional<std::string> LongFilePath(const std::string& path) {
  std::optional<std::wstring> full = LongWidePath(WidePath(path));
  if (!full) {
    return std::nullopt;
  }
  return Utf8FromWide(*full);
}

namespace {

constexpr WindowsPort kPort = {
    .sameNameCharacter = SameNameCharacter,
    .codePage = SystemCodePage,
    .oemCodePage = SystemOemCodePage,
    .shapeOfPage = ShapeOfSystemPage,
    .encode = SystemEncode,
    .decode = SystemDecode,
    .peoplesCodePage = PeoplesCodePage,
    .commandLine = SystemCommandLine,
    .writeToConsole = WriteToConsole,
    .listingPath = ListingPath,
    .longFilePath = LongFilePath,
};

}  // namespace

const WindowsPort* const kHostWindowsPort = &kPort;

}  // namespace morlent
