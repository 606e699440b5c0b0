// A copy whose write fails. The program runs under a limit on the size of the
// files it may write (FILE_SIZE_LIMIT_KB, see tests/CMakeLists.txt), so copying
// its own program file, which is larger, fails at a block write.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/testsupport.h"
#include "util/mysys.h"
#include "vcl/files.h"

namespace {

TEST(FailedWriteTest, CopyErasesTheTarget) {
    const AnsiString source = ProgramFileName();
    const char* limit       = getenv("FILE_SIZE_LIMIT_KB");
    ASSERT_NE(limit, nullptr) << "run under the file-size limit";
    ASSERT_GT(FileSizeAt(source), std::atoll(limit) * 1024);
    TempFolder temp;
    const AnsiString target = temp.File("target.dat");
    WriteWholeFile(target, "earlier");

    EXPECT_FALSE(CopyFileKeepDate(source, target));
    EXPECT_FALSE(FileExists(target)) << "a target whose write failed is erased";
    EXPECT_EQ(FileOpenMode, 2);
}

}  // namespace
