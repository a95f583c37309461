// The notice over the status row while a file is read into the text or
// written: "Lesen  " and the file's name, or "Schreiben " and the name in
// upper case, in the block colours across the text width. It is shown at
// once, since the work it names waits for no key, and for as long as the
// object lives; then the row beneath is as it was.
#pragma once

#include <string>

#include "screen/window_stack.h"

namespace editor {

class FileNotice {
 public:
  enum Work { kReading, kWriting };
  FileNotice(Work work, const std::string& name);
  ~FileNotice();
  FileNotice(const FileNotice&) = delete;
  FileNotice& operator=(const FileNotice&) = delete;

 private:
  screen::WindowRec beneath_;
};

}  // namespace editor
