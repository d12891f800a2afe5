// The C runtime's file streams: _wfopen gives a glibc FILE* (fopencookie) whose cookie does the
// platform's text mode. Positions that the FILE sees count the bytes it delivers or takes, so in
// text mode a CR LF in the file is one position; seeks map them back to file offsets from the
// nearest checkpoint (a place known from an earlier read or seek), so a seek reads at most a few
// kilobytes of the file, never the file from its start.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "system/ansi_text.h"

namespace {

struct StreamMode {
  DWORD disposition;
  bool write;
  bool append;
  bool text;
  std::string hostMode;  // the mode glibc gets
};

// "r", "w", "a", each with an optional "+" and one of "t" or "b", in any order after the first.
std::optional<StreamMode> ParseMode(std::u16string_view mode) {
  if (mode.empty()) return std::nullopt;
  StreamMode parsed{};
  switch (mode[0]) {
    case u'r':
      parsed = {OPEN_EXISTING, false, false, true, "r"};
      break;
    case u'w':
      parsed = {CREATE_ALWAYS, true, false, true, "w"};
      break;
    case u'a':
      parsed = {OPEN_ALWAYS, true, true, true, "a"};
      break;
    default:
      return std::nullopt;
  }
  bool plus = false;
  bool kind = false;  // "t" or "b" given
  for (char16_t c : mode.substr(1)) {
    if (c == u'+' && !plus) {
      plus = true;
    } else if ((c == u't' || c == u'b') && !kind) {
      kind = true;
      parsed.text = c == u't';
    } else {
      return std::nullopt;
    }
  }
  if (plus) {
    parsed.write = true;
    parsed.hostMode += '+';
  }
  return parsed;
}

// A place in a stream: the offset in the file and the position the FILE counts.
struct Place {
  off_t real = 0;
  off64_t position = 0;
};

// Text mode keeps a checkpoint at least every this many bytes of the file it has passed, so that a
// seek walks at most this far from a known place.
constexpr off_t kCheckpointSpacing = 4096;

// The cookie: a descriptor, its mode and the current place.
class StreamFile {
 public:
  StreamFile(int fd, bool text, bool append) : fd_(fd), text_(text), append_(append) {}
  ~StreamFile() { close(fd_); }
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;

  // Puts the place at the end of the file, where an appending stream writes.
  void MoveToEnd() { here_ = EndPlace(); }

  ssize_t Read(char* out, size_t size);
  ssize_t Write(const char* data, size_t size);
  int Seek(off64_t* offset, int whence);

 private:
  Place EndPlace();
  // The place of a position, counted from the start of the file; a position beyond the end lies
  // as far beyond the last byte.
  Place PlaceOf(off64_t position);
  // Reads on from place until position or the end of the file, keeping checkpoints on the way.
  Place Walk(Place place, off64_t position);
  // Keeps place as a checkpoint when it lies far enough behind the last one; lastByte is the byte
  // before it, which must not be a CR (a CR LF is never split).
  void Remember(Place place, char lastByte);
  // Drops the checkpoints beyond offset, where the file may have changed.
  void ForgetBeyond(off_t offset);

  int fd_;
  bool text_;
  bool append_;
  Place here_;
  // Text mode: known places in increasing order, the start of the file first.
  std::vector<Place> checkpoints_{Place{}};
};

Place StreamFile::EndPlace() {
  const off_t end = lseek(fd_, 0, SEEK_END);
  if (end <= 0) return {};
  if (!text_) return {end, end};
  return PlaceOf(INT64_MAX);
}

Place StreamFile::PlaceOf(off64_t position) {
  if (!text_) return {static_cast<off_t>(position), position};
  const off_t end = lseek(fd_, 0, SEEK_END);
  if (end >= 0) ForgetBeyond(end);
  const auto after = std::upper_bound(
      checkpoints_.begin(), checkpoints_.end(), position,
      [](off64_t target, const Place& checkpoint) { return target < checkpoint.position; });
  return Walk(*std::prev(after), position);
}

Place StreamFile::Walk(Place place, off64_t position) {
  char chunk[4 * kCheckpointSpacing];
  for (;;) {
    const ssize_t n = pread(fd_, chunk, sizeof chunk, place.real);
    if (n <= 0) break;
    const bool last = n < static_cast<ssize_t>(sizeof chunk);
    ssize_t i = 0;
    // A CR LF is one position; a CR at the end of a chunk waits for the next chunk.
    while (i < n && place.position < position && (i + 1 < n || last || chunk[i] != '\r')) {
      i += chunk[i] == '\r' && i + 1 < n && chunk[i + 1] == '\n' ? 2 : 1;
      ++place.position;
      Remember({place.real + i, place.position}, chunk[i - 1]);
    }
    place.real += i;
    if (place.position == position || last) break;
  }
  if (position != INT64_MAX && place.position < position) {
    place.real += static_cast<off_t>(position - place.position);
    place.position = position;
  }
  return place;
}

void StreamFile::Remember(Place place, char lastByte) {
  if (lastByte != '\r' && place.real >= checkpoints_.back().real + kCheckpointSpacing) {
    checkpoints_.push_back(place);
  }
}

void StreamFile::ForgetBeyond(off_t offset) {
  while (checkpoints_.back().real > offset) checkpoints_.pop_back();
}

ssize_t StreamFile::Read(char* out, size_t size) {
  const ssize_t n = pread(fd_, out, size, here_.real);
  if (n <= 0) return n;
  ssize_t consumed = 0;
  ssize_t produced = 0;
  while (consumed < n) {
    bool crlf = false;
    if (text_ && out[consumed] == '\r') {
      char next = 0;
      crlf = consumed + 1 < n ? out[consumed + 1] == '\n'
                              : pread(fd_, &next, 1, here_.real + n) == 1 && next == '\n';
    }
    out[produced++] = crlf ? '\n' : out[consumed];
    consumed += crlf ? 2 : 1;
  }
  here_.real += consumed;
  here_.position += produced;
  // A CR LF gave a LF, a CR standing alone stays a CR.
  if (text_) Remember(here_, out[produced - 1]);
  return produced;
}

ssize_t StreamFile::Write(const char* data, size_t size) {
  std::string translated;
  if (text_) {
    translated.reserve(size + size / 8);
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') translated += '\r';
      translated += data[i];
    }
  }
  const std::string_view bytes =
      text_ ? std::string_view(translated) : std::string_view(data, size);
  if (append_ && lseek(fd_, 0, SEEK_END) != here_.real) MoveToEnd();
  if (text_) ForgetBeyond(here_.real);
  const xj::WriteOutcome outcome =
      xj::WriteAll(fd_, bytes.data(), bytes.size(), append_ ? -1 : here_.real);
  // How many of the caller's bytes reached the file completely.
  size_t taken = 0;
  for (size_t written = 0; taken < size; ++taken) {
    written += text_ && data[taken] == '\n' ? 2 : 1;
    if (written > outcome.written) break;
  }
  here_.real += static_cast<off_t>(outcome.written);
  here_.position += static_cast<off64_t>(taken);
  if (outcome.error == ERROR_SUCCESS) return static_cast<ssize_t>(size);
  errno = outcome.error == ERROR_DISK_FULL ? ENOSPC : EIO;
  return taken > 0 ? static_cast<ssize_t>(taken) : -1;
}

int StreamFile::Seek(off64_t* offset, int whence) {
  off64_t target = *offset;
  if (whence == SEEK_CUR) target += here_.position;
  if (whence == SEEK_END) target += EndPlace().position;
  if (target < 0) {
    errno = EINVAL;
    return -1;
  }
  if (target != here_.position) here_ = PlaceOf(target);
  *offset = here_.position;
  return 0;
}

constexpr cookie_io_functions_t kStreamFunctions = {
    [](void* cookie, char* out, size_t size) {
      return static_cast<StreamFile*>(cookie)->Read(out, size);
    },
    [](void* cookie, const char* data, size_t size) {
      return static_cast<StreamFile*>(cookie)->Write(data, size);
    },
    [](void* cookie, off64_t* offset, int whence) {
      return static_cast<StreamFile*>(cookie)->Seek(offset, whence);
    },
    [](void* cookie) {
      delete static_cast<StreamFile*>(cookie);
      return 0;
    },
};

// The errno value the runtime gives for a platform error.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
      return ENOSPC;
    default:
      return EINVAL;
  }
}

}  // namespace

FILE* _wfopen(const WCHAR* fileName, const WCHAR* mode) {
  const std::optional<StreamMode> parsed =
      mode == nullptr ? std::nullopt : ParseMode(xj::WideView(mode));
  if (fileName == nullptr || !parsed) {
    errno = EINVAL;
    return nullptr;
  }
  // The descriptor can always read: text-mode positions are found by reading the file; the FILE
  // itself refuses reads that its mode does not allow.
  const xj::OpenedFile opened = xj::OpenPlatformFile(fileName, parsed->disposition, true,
                                                     parsed->write, parsed->append, false);
  if (opened.fd < 0) {
    SetLastError(opened.error);
    errno = ErrnoOf(opened.error);
    return nullptr;
  }
  auto* cookie = new StreamFile(opened.fd, parsed->text, parsed->append);
  if (parsed->append) cookie->MoveToEnd();
  FILE* stream = fopencookie(cookie, parsed->hostMode.c_str(), kStreamFunctions);
  if (stream == nullptr) delete cookie;
  return stream;
}

int _wfopen_s(FILE** file, const WCHAR* fileName, const WCHAR* mode) {
  if (file == nullptr) return EINVAL;
  *file = _wfopen(fileName, mode);
  return *file != nullptr ? 0 : errno;
}

int fputws(const WCHAR* text, FILE* stream) {
  if (text == nullptr || stream == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const std::string narrow = xj::AnsiFromWide(xj::WideView(text));
  return std::fwrite(narrow.data(), 1, narrow.size(), stream) == narrow.size() ? 0 : -1;
}

WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream) {
  if (buffer == nullptr || count <= 0 || stream == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  std::string line;
  int c = 0;
  while (static_cast<int>(line.size()) < count - 1 && (c = std::fgetc(stream)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (line.empty() && (count > 1 || std::feof(stream) || std::ferror(stream))) return nullptr;
  const std::u16string wide = xj::WideFromAnsi(line);
  std::copy(wide.begin(), wide.end(), buffer);
  buffer[wide.size()] = 0;
  return buffer;
}
