/*
 * Opens files by name or from a FILE and gives them the common stream interface through stdio. A
 * relative path is looked up in the internal storage first; whatever cannot be opened as a file is
 * tried as an asset of the application. Each stream holds its FILE in its own record, with a flag
 * saying whether closing the stream closes the file too.
 */
#include <sys/stat.h>

#include <cstdio>
#include <iterator>

#include "base/android_calls.h"
#include "base/stream/whence.h"
#include "base/support/owned.h"
#include "base/support/text.h"

// KIV_StdioStreamSeek passes `whence` to fseeko unchanged.
static_assert(SEEK_SET == KIV_RW_SEEK_SET && SEEK_CUR == KIV_RW_SEEK_CUR && SEEK_END == KIV_RW_SEEK_END);

namespace {

FILE* fileOf(const KIV_RWops* stream) { return stream->fields.file.handle; }

// Finds the size by seeking to the end and then back to where the stream was. A stream that cannot
// tell its position, such as a pipe, gives -1.
int64_t KIV_StdioStreamSize(KIV_RWops* stream) {
  const int64_t position = KIV_RWtell(stream);
  if (position < 0) return -1;
  const int64_t size = KIV_RWseek(stream, 0, KIV_RW_SEEK_END);
  KIV_RWseek(stream, position, KIV_RW_SEEK_SET);
  return size;
}

int64_t KIV_StdioStreamSeek(KIV_RWops* stream, int64_t offset, int whence) {
  if (!kiv::validateWhence(whence)) return -1;
  if (fseeko(fileOf(stream), offset, whence) != 0) return KIV_Error(KIV_ERRORCODE_SEEK);
  const int64_t position = ftello(fileOf(stream));
  return position < 0 ? KIV_SetError("Couldn't get stream offset") : position;
}

size_t KIV_StdioStreamRead(KIV_RWops* stream, void* destination, size_t size, size_t count) {
  count = std::fread(destination, size, count, fileOf(stream));
  // An error is set only if no whole object was read. A count of 0 without one is the end of the
  // file.
  if (count == 0 && std::ferror(fileOf(stream))) KIV_Error(KIV_ERRORCODE_READ);
  return count;
}

size_t KIV_StdioStreamWrite(KIV_RWops* stream, const void* source, size_t size, size_t count) {
  count = std::fwrite(source, size, count, fileOf(stream));
  if (count == 0 && std::ferror(fileOf(stream))) KIV_Error(KIV_ERRORCODE_WRITE);
  return count;
}

int KIV_StdioStreamClose(KIV_RWops* stream) {
  // fclose writes out what stdio still buffers, so a failed write may show only here. The record
  // is freed either way.
  const bool lost_bytes = stream && stream->fields.file.autoclose && std::fclose(fileOf(stream)) != 0;
  KIV_FreeRW(stream);
  return lost_bytes ? KIV_Error(KIV_ERRORCODE_WRITE) : 0;
}

// fopen can open a directory for reading, which this turns away.
bool KIV_IsRegularFileOrPipe(FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 && (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode));
}

// Null when the internal storage is unknown or the joined path does not fit: cut, it would name another file.
template <size_t N>
const char* locate(const char* path, char (&joined)[N]) {
  if (path[0] == '/') return path;
  const char* directory = KIV_AndroidGetInternalStoragePath();
  return directory && std::snprintf(joined, N, "%s/%s", directory, path) < std::ssize(joined) ? joined : nullptr;
}

KIV_RWops* openAsset(const char* path) {
  // The handle frees the record if the asset cannot be opened.
  kiv::Handle<KIV_RWops, KIV_FreeRW> stream(KIV_AllocRW());
  if (!stream) return nullptr;
  *stream = {Android_JNI_FileSize,  Android_JNI_FileSeek,  Android_JNI_FileRead,
             Android_JNI_FileWrite, Android_JNI_FileClose, KIV_RWOPS_ASSET};
  return Android_JNI_FileOpen(stream.get(), path) < 0 ? nullptr : stream.release();
}

}  // namespace

// With `autoclose` false the file remains the caller's to close. If no stream can be allocated, it
// is left open whatever the flag says.
KIV_RWops* KIV_RWFromFP(FILE* file, KIV_Bool autoclose) {
  KIV_RWops* stream = KIV_AllocRW();
  if (!stream) return nullptr;
  *stream = {KIV_StdioStreamSize,  KIV_StdioStreamSeek, KIV_StdioStreamRead,        KIV_StdioStreamWrite,
             KIV_StdioStreamClose, KIV_RWOPS_FILE,      {.file = {autoclose, file}}};
  return stream;
}

KIV_RWops* KIV_RWFromFile(const char* path, const char* mode) {
  if (kiv::viewOf(path).empty() || kiv::viewOf(mode).empty()) {
    return kiv::fail("KIV_RWFromFile(): No file or no mode specified");
  }
  // `location` may point into this buffer, so it has to live as long as the function.
  char joined[4096];
  const char* location = locate(path, joined);
  FILE* file = location ? std::fopen(location, mode) : nullptr;
  // The asset is looked up by the path as given, not by the joined one.
  if (!file) return openAsset(path);

  KIV_RWops* stream = KIV_IsRegularFileOrPipe(file) ? KIV_RWFromFP(file, true)
                                                    : kiv::fail("%s is not a regular file or pipe", location);
  // Without a stream nothing owns the file, so it is closed here.
  if (!stream) std::fclose(file);
  return stream;
}
