// How much of the current area's memo file is still in use.
#pragma once

namespace memo {

// 1 - replaced blocks / used blocks, from the header, held within 0-1;
// 1.0 for a file without memos, and after an error (1019 without a memo
// file, or the DOS code of the read).
double ActiveMemos();

}  // namespace memo
