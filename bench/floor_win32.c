/* The floor for morlent.exe: the least system work a lookup needs on
 * Windows, and no other call. One directory query for TABLE.* in DIR; for
 * each index file (an extension of ".X", a character above "F" and one more)
 * an open by its full path with read access and every share mode, one read
 * of 2048 bytes and a close; then the result file created, written and
 * closed. Linked as morlent.exe is. With --guard, for a result file in the
 * table's folder: the result is opened without emptying, its folder's
 * identity and that of every file of the table listed are asked (an open
 * with no access, the file ID, a close), and only then is it emptied.
 *   floor_win32 DIR TABLE RESULT [--guard]   DIR ends with a backslash
 *   floor_win32 --list DIR TABLE             prints the index files in listing order */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static int IsIndexFile(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  return dot != NULL && wcslen(dot) == 4 && (dot[1] == L'X' || dot[1] == L'x') &&
         (dot[2] > L'F' && !(dot[2] >= L'a' && dot[2] <= L'f'));
}

/* A file of the table, by its extension: .db, .PX, an index file or a
 * companion. */
static int IsTableFile(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  if (dot == NULL) {
    return 0;
  }
  if (_wcsicmp(dot, L".db") == 0 || _wcsicmp(dot, L".px") == 0) {
    return 1;
  }
  return wcslen(dot) == 4 && wcschr(L"XxYy", dot[1]) != NULL &&
         (dot[2] > L'F' && !(dot[2] >= L'a' && dot[2] <= L'f'));
}

/* The file ID of path, opened with no access, as the guard asks it. */
static void AskIdentity(const wchar_t* path) {
  HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (file != INVALID_HANDLE_VALUE) {
    FILE_ID_INFO id;
    GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id);
    CloseHandle(file);
  }
}

static wchar_t names[1 << 20]; /* the table's files, each ended by a zero */
static size_t names_used;

static void Wide(const char* text, wchar_t* out, int size) {
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out, size);
}

int main(int argc, char** argv) {
  int list = argc == 4 && strcmp(argv[1], "--list") == 0;
  int guard = argc == 5 && strcmp(argv[4], "--guard") == 0;
  if (argc != 4 && !guard) {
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
      size_t length = wcslen(found.cFileName) + 1;
      if (guard && IsTableFile(found.cFileName) &&
          names_used + length <= sizeof names / sizeof names[0]) {
        wmemcpy(names + names_used, found.cFileName, length);
        names_used += length;
      }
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
  HANDLE out = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL,
                           guard ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (guard && out != INVALID_HANDLE_VALUE) {
    AskIdentity(dir);
    for (size_t at = 0; at < names_used; at += wcslen(names + at) + 1) {
      swprintf(path, MAX_PATH * 2, L"%ls%ls", dir, names + at);
      AskIdentity(path);
    }
    SetEndOfFile(out);
  }
  DWORD put = 0;
  return out == INVALID_HANDLE_VALUE || !WriteFile(out, ".X00\r\n", 6, &put, NULL) ||
         !CloseHandle(out);
}
