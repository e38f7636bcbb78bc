// Starts a program with a raw command line, as cmd.exe does, so that the
// tests hand morlent.exe exactly what a caller types; then exits with the
// program's exit status. It also does for the tests what they cannot do
// from outside Wine.
//   launch [--mark MARK] ...   once the launcher has done its work, writes
//                              "status N" to the file MARK: a status without
//                              it is Wine's, which failed to start the
//                              launcher or the program (tests/wine_start.py)
//   launch [--console-cp N] ...
//                              first sets the console's input code page, as
//                              chcp does (Wine's cmd ignores chcp)
//   launch PROGRAM FILE        FILE holds the command line, in UTF-8; a
//                              PROGRAM without a folder (msiexec) is found
//                              as the line's first word, as cmd finds it
//   launch --oemcp             prints the OEM code page
//   launch --attrib ATTR PATH  sets a file's attributes: h, s, r or n
//   launch --list DIR          prints DIR's names in the order Windows lists them,
//                              in WTF-8
//   launch --short PATH        prints the 8.3 short name of PATH's last part
//   launch --hold PATH PROGRAM FILE
//                              starts PROGRAM as above while PATH (a file or a
//                              folder) is held open without sharing, as a
//                              database program may hold an index it rebuilds
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/system_win32.h"

namespace {

// Text in WTF-8 (UTF-8 that may hold a surrogate without its partner), so
// that a test can hand over, and be shown, any name Windows can hold.
std::wstring Wide(const std::string& text) { return morlent::WideFromUtf8(text); }
std::string Narrow(const wchar_t* name) { return morlent::Utf8FromWide(name); }

int Attrib(const char* which, const char* path) {
  DWORD attributes = 0;
  for (const char* c = which; *c != '\0'; ++c) {
    attributes |= *c == 'h'   ? FILE_ATTRIBUTE_HIDDEN
                  : *c == 's' ? FILE_ATTRIBUTE_SYSTEM
                  : *c == 'r' ? FILE_ATTRIBUTE_READONLY
                              : FILE_ATTRIBUTE_NORMAL;
  }
  if (!SetFileAttributesW(Wide(path).c_str(), attributes)) {
    std::fprintf(stderr, "launch: cannot set attributes: error %lu\n", GetLastError());
    return 1;
  }
  // 2: the file system does not keep them.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
  DWORD now = GetFileAttributesW(Wide(path).c_str());
  return (now & kKept) == (attributes & kKept) ? 0 : 2;
}

int List(const char* dir) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW((Wide(dir) + L"\\*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    return 1;
  }
  do {
    std::printf("%s\n", Narrow(found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return 0;
}

int Short(const char* path) {
  std::wstring wide = Wide(path);
  wchar_t buffer[MAX_PATH];
  DWORD length = GetShortPathNameW(wide.c_str(), buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    std::fprintf(stderr, "launch: no short name: error %lu\n", GetLastError());
    return 1;
  }
  std::wstring shortPath(buffer, length);
  std::wstring last = shortPath.substr(shortPath.find_last_of(L"\\/") + 1);
  int size = WideCharToMultiByte(CP_UTF8, 0, last.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string name(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, last.c_str(), -1, name.data(), size, nullptr, nullptr);
  std::printf("%s\n", name.c_str());
  return 0;
}

}  // namespace

// The launcher's work: the status it ends with, or none when Wine could not
// start the program, which the caller may then try again.
std::optional<int> Launch(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--oemcp") {
    std::printf("%u\n", GetOEMCP());
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--list") {
    return List(argv[2]);
  }
  if (argc == 3 && std::string(argv[1]) == "--short") {
    return Short(argv[2]);
  }
  if (argc == 4 && std::string(argv[1]) == "--attrib") {
    return Attrib(argv[2], argv[3]);
  }
  HANDLE held = INVALID_HANDLE_VALUE;
  if (argc == 5 && std::string(argv[1]) == "--hold") {
    // A folder too: backup semantics opens one.
    held = CreateFileW(Wide(argv[2]).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "launch: cannot hold %s: error %lu\n", argv[2], GetLastError());
      return 125;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: launch [--hold PATH] PROGRAM FILE | --oemcp | --attrib ATTR PATH | "
                 "--list DIR | --short PATH\n");
    return 125;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring commandLine = Wide(line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring program = Wide(argv[1]);
  bool inFolder = program.find_first_of(L"\\/:") != std::wstring::npos;
  if (!CreateProcessW(inFolder ? program.c_str() : nullptr, commandLine.data(), nullptr, nullptr,
                      TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "launch: cannot start %s: error %lu\n", argv[1], GetLastError());
    return std::nullopt;
  }
  DWORD status = 0;
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.hProcess, &status)) {
    // Said as a start that failed, so that the tests run it again.
    std::fprintf(stderr, "launch: cannot start %s: no exit status: error %lu\n", argv[1],
                 GetLastError());
    return std::nullopt;
  }
  if (held != INVALID_HANDLE_VALUE) {
    CloseHandle(held);
  }
  return static_cast<int>(status);
}

int main(int argc, char** argv) {
  const char* mark = nullptr;
  if (argc >= 3 && std::string(argv[1]) == "--mark") {
    mark = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc >= 3 && std::string(argv[1]) == "--console-cp") {
    if (!SetConsoleCP(static_cast<UINT>(std::stoul(argv[2])))) {
      std::fprintf(stderr, "launch: cannot set the console's code page: error %lu\n",
                   GetLastError());
      return 125;
    }
    argv += 2;
    argc -= 2;
  }
  std::optional<int> status = Launch(argc, argv);
  if (!status) {
    return 126;
  }
  std::fflush(stdout);
  if (mark != nullptr) {
    std::FILE* file = std::fopen(mark, "w");
    if (file == nullptr || std::fprintf(file, "status %d\n", *status) < 0 ||
        std::fclose(file) != 0) {
      std::fprintf(stderr, "launch: cannot write the mark %s\n", mark);
      return 126;
    }
  }
  return *status;
}
