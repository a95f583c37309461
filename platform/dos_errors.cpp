/*
 * Translates host errno values into DOS error numbers through one table, in which several causes
 * may share a number.
 */
#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace platform {

namespace {

// errno -> DOS error number; anything else is a general failure.
constexpr std::pair<int, int> kErrnoTable[] = {
    {ENOENT, dos::kFileNotFound},
    {ENOTDIR, dos::kPathNotFound},
    {ENAMETOOLONG, dos::kPathNotFound},
    {ELOOP, dos::kPathNotFound},
    {EMFILE, dos::kTooManyOpenFiles},
    {ENFILE, dos::kTooManyOpenFiles},
    {EACCES, dos::kAccessDenied},
    {EPERM, dos::kAccessDenied},
    {EISDIR, dos::kAccessDenied},
    {ENOTEMPTY, dos::kAccessDenied},
    {EBUSY, dos::kAccessDenied},
    {EXDEV, dos::kNotSameDevice},
    {EBADF, dos::kInvalidHandle},
    {ENOMEM, dos::kOutOfMemory},
    {EROFS, dos::kWriteProtected},
    {EIO, dos::kGeneralFailure},
    {EWOULDBLOCK, dos::kSharingViolation},
    {EEXIST, dos::kFileExists},
    {ENOSPC, dos::kDiskFull},
    {EDQUOT, dos::kDiskFull},
    {EFBIG, dos::kDiskFull},
};

}  // namespace

int DosErrorFromErrno(int err) {
  // Success is handled before the search; 0 is not in the table and would otherwise come out as a
  // general failure.
  if (err == 0) return dos::kOk;
  // The first match wins: ENOSPC gives 101, while an unlisted value such as EINTR falls through to
  // 31.
  for (const auto& [from, to] : kErrnoTable) {
    if (from == err) return to;
  }
  return dos::kGeneralFailure;
}

}  // namespace platform
