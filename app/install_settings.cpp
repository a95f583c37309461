#include "app/install_settings.h"

#include <string>

#include "platform/platform.h"
#include "support/errors.h"

namespace app {
namespace {

// Bytes 5-9 hold a length-prefixed text of at most 4 characters that the
// program writes and never reads: the version that created the file.
constexpr char kCreatorTag[] = "V1.0";

void Fail(int code) {
  support::RaiseError(code, std::string(kInstallFileName) + " [ReadInstallSettings]");
}

// Writes the record image at offset 0 of an open file; the DOS code.
int WriteRecord(platform::FileHandle h, const InstallSettings& s) {
  auto& files = platform::Current().files();
  const auto record = EncodeInstallSettings(s);
  std::size_t written = 0;
  int rc = files.Seek(h, 0);
  if (rc == 0) rc = files.Write(h, record.data(), record.size(), written);
  if (rc == 0 && written != record.size()) rc = platform::dos::kDiskFull;
  if (rc == 0) rc = files.Commit(h);
  return rc;
}

// A new settings file is written under this name first and renamed when it
// is complete, so that a failure (a full disk) never leaves a short or
// empty "Install.dat" behind.
constexpr char kTemporaryName[] = "Install.$$$";

// Writes the settings as a new file that replaces an existing one; the
// DOS code. On failure nothing of the new file is left.
int CreateSettingsFile(const InstallSettings& s) {
  auto& files = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  int rc = files.Create(kTemporaryName, platform::Share::kDenyNone, h);
  if (rc == 0) {
    rc = WriteRecord(h, s);
    const int close_rc = files.Close(h);
    if (rc == 0) rc = close_rc;
  }
  if (rc == 0) {
    // A file in its place holds no settings: it is short or empty.
    files.Delete(kInstallFileName);
    rc = files.Rename(kTemporaryName, kInstallFileName);
  }
  if (rc != 0) files.Delete(kTemporaryName);
  return rc;
}

}  // namespace

std::array<std::uint8_t, kInstallRecordSize> EncodeInstallSettings(const InstallSettings& s) {
  std::array<std::uint8_t, kInstallRecordSize> r{};
  r[0] = s.LeftMargin;
  r[1] = s.PrinterPort;
  r[2] = s.PrinterNlq ? 1 : 0;
  r[3] = s.PrinterGermanSet ? 1 : 0;
  r[4] = s.ColorDisplay ? 1 : 0;
  r[5] = sizeof(kCreatorTag) - 1;
  for (std::size_t i = 0; i + 1 < sizeof(kCreatorTag); ++i) {
    r[6 + i] = static_cast<std::uint8_t>(kCreatorTag[i]);
  }
  return r;
}

InstallSettings DecodeInstallSettings(const std::array<std::uint8_t, kInstallRecordSize>& r) {
  InstallSettings s;
  s.LeftMargin = r[0];
  s.PrinterPort = r[1];
  s.PrinterNlq = r[2] != 0;
  s.PrinterGermanSet = r[3] != 0;
  s.ColorDisplay = r[4] != 0;
  return s;
}

void ReadInstallSettings() {
  auto& files = platform::Current().files();
  std::array<std::uint8_t, kInstallRecordSize> record{};
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::FileHandle h = platform::kNoHandle;
    int rc = files.Open(kInstallFileName, platform::Access::kRead, platform::Share::kDenyNone, h);
    if (rc == platform::dos::kFileNotFound) {
      rc = CreateSettingsFile(InstallSettings{});
      if (rc != 0) return Fail(rc);
      continue;
    }
    if (rc != 0) return Fail(rc);
    std::size_t got = 0;
    rc = files.Read(h, record.data(), record.size(), got);
    const int close_rc = files.Close(h);
    if (rc != 0) return Fail(rc);
    if (close_rc != 0) return Fail(close_rc);
    if (got == record.size()) {
      Settings = DecodeInstallSettings(record);
      return;
    }
    // A short or empty file holds no settings: start again from the
    // defaults rather than refusing every start.
    rc = CreateSettingsFile(InstallSettings{});
    if (rc != 0) return Fail(rc);
  }
  Fail(platform::dos::kReadFault);
}

void WriteInstallSettings() {
  auto& files = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  int rc =
      files.Open(kInstallFileName, platform::Access::kReadWrite, platform::Share::kDenyNone, h);
  if (rc == platform::dos::kFileNotFound) {
    rc = CreateSettingsFile(Settings);
  } else if (rc == 0) {
    rc = WriteRecord(h, Settings);
    const int close_rc = files.Close(h);
    if (rc == 0) rc = close_rc;
  }
  if (rc != 0) support::RaiseError(rc, std::string(kInstallFileName) + " [EditInstallSettings]");
}

}  // namespace app
