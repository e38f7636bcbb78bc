/* The floor for morlent.exe: the least system work a lookup needs on
 * Windows, and no other call. One directory query for TABLE.* in DIR; for
 * each index file (an extension of ".X", a character above "F" and one more)
 * an open by its full path with read access and every share mode, one read
 * of 2048 bytes and a close; then the result file created, written and
 * closed. Linked as morlent.exe is.
 *   floor_win32 DIR TABLE RESULT   DIR ends with a backslash
 *   floor_win32 --list DIR TABLE   prints the index files in listing order */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static int IsIndexFile(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  return dot != NULL && wcslen(dot) == 4 && (dot[1] == L'X' || dot[1] == L'x') &&
         (dot[2] > L'F' && !(dot[2] >= L'a' && dot[2] <= L'f'));
}

static void Wide(const char* text, wchar_t* out, int size) {
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out, size);
}

int main(int argc, char** argv) {
  int list = argc == 4 && strcmp(argv[1], "--list") == 0;
  if (argc != 4) {
    return 2;
  }
  wchar_t dir[MAX_PATH], table[MAX_PATH], pattern[MAX_PATH * 2], path[MAX_PATH * 2];
  Wide(argv[1 + list], dir, MAX_PATH);
  Wide(argv[2 + list], table, MAX_PATH);
  swprintf(pattern, MAX_PATH * 2, L"%ls%ls.*", dir, table);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, NULL,
                                   FIND_FIRST_EX_LARGE_FETCH);
  static char block[2048];
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!IsIndexFile(found.cFileName)) {
        continue;
      }
      if (list) {
        printf("%ls\n", found.cFileName);
        continue;
      }
      swprintf(path, MAX_PATH * 2, L"%ls%ls", dir, found.cFileName);
      HANDLE file =
          CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
      if (file != INVALID_HANDLE_VALUE) {
        DWORD got = 0;
        ReadFile(file, block, sizeof block, &got, NULL);
        CloseHandle(file);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (list) {
    return 0;
  }
  Wide(argv[3], path, MAX_PATH);
  HANDLE out = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD put = 0;
  return out == INVALID_HANDLE_VALUE || !WriteFile(out, ".X00\r\n", 6, &put, NULL) ||
         !CloseHandle(out);
}
