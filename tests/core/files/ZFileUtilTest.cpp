/*
 * Runs the file helpers against real files below a temporary folder that belongs to the fixture.
 * Tests name files relative to that folder, and Write and Read go through the same helpers that
 * are being tested. A fault in saving or reading would therefore show up in the copy and search
 * tests as well.
 */
#include "core/files/ZFileUtil.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class ZFileUtilTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
    // Folders such as "a" are not created by the tests, so SaveFile has to make the missing
    // parents itself.
    void Write(const std::string& name, const std::string& text) const { ZFileUtil::SaveFile(Path(name), text); }
    // The "?" stands for a file that could not be read, which keeps it apart from an empty file.
    std::string Read(const std::string& name) const { return ZFileUtil::ReadString(Path(name), {}).value_or("?"); }

    TempFolder folder;
};

} // namespace

TEST_F(ZFileUtilTest, FailedCopiesAndWritesLeaveTheOnlyCopy) {
    Write("a/level.json", "kept");
    // A copy onto itself and a copy from a missing source both fail without touching the file.
    EXPECT_NO_THROW(ZFileUtil::CopyFile(Path("a"), Path("a"), "level.json"));
    EXPECT_EQ(Read("a/level.json"), "kept");
    EXPECT_ANY_THROW(ZFileUtil::CopyFile(Path("missing"), Path("a"), "level.json"));
    EXPECT_EQ(Read("a/level.json"), "kept");

    ZFileUtil::CopyFile(Path("a"), Path("b"), "level.json");
    EXPECT_EQ(Read("b/level.json"), "kept");
    // The target already holds "kept" from the copy, so this also shows that saving replaces the
    // old text.
    ZFileUtil::SaveFile(Path("b"), "level.json", "new");
    EXPECT_EQ(Read("b/level.json"), "new");
    EXPECT_EQ(ZFileUtil::LoadFile(Path("b"), "level.json"), "new");
    EXPECT_EQ(ZFileUtil::LoadFile(Path("b"), "none"), std::nullopt);
}

TEST_F(ZFileUtilTest, SearchesListMatchingFilesAndTheirNames) {
    Write("root/one.png", "");
    Write("root/two.txt", "");
    Write("root/sub/three.png", "");
    Write("root/skip/four.png", "");
    // Of the four files, two.txt fails the pattern and four.png lies in the excluded folder, which
    // leaves two.
    const auto pngs = ZFileUtil::SearchFiles(Path("root"), {"skip"}, "*.png");
    ASSERT_TRUE(pngs);
    ASSERT_EQ(pngs->size(), 2u);
    EXPECT_THAT((*pngs)[0], testing::EndsWith("root/one.png"));
    EXPECT_THAT((*pngs)[1], testing::EndsWith("root/sub/three.png"));
    // Excluding the starting folder itself gives no result at all, not an empty list.
    EXPECT_EQ(ZFileUtil::SearchFiles(Path("root"), {"root"}, "*.*"), std::nullopt);
    EXPECT_EQ(ZFileUtil::SearchFiles(Path("root"), std::vector<std::string>{".png"})->size(), 1u);

    // Written only now, because a further png would upset the counts checked before.
    Write("root/one_copy.png", "");
    EXPECT_THAT(ZFileUtil::SearchSimilarityFiles(Path("root"), "one"), ElementsAre("one.png", "one_copy.png"));
}

TEST_F(ZFileUtilTest, RecursiveCopiesMoveOnlyTheLeadingFolder) {
    // The inner folder repeats the name of the source. Replacing that name throughout the path
    // would put the file at out/out/deep.txt.
    Write("src/src/deep.txt", "deep");
    Write("src/top.txt", "top");
    ZFileUtil::CopyFilesRecursively(Path("src"), Path("out"));
    EXPECT_EQ(Read("out/src/deep.txt"), "deep");
    EXPECT_EQ(Read("out/top.txt"), "top");

    // The list names files to leave out, while subfolders are still copied.
    ZFileUtil::DirectoryCopy(Path("src"), Path("copy"), {"top.txt"}, false);
    EXPECT_FALSE(ZFileUtil::CheckFileExits(Path("copy/top.txt")));
    EXPECT_TRUE(ZFileUtil::CheckFileExits(Path("copy/src/deep.txt")));
}

TEST_F(ZFileUtilTest, WritesAByteOrderMarkOnlyWhenAsked) {
    ZFileUtil::WriteString(Path("bom.txt"), "x", ZFileUtil::ENCODE_TYPE::UTF8BOM);
    ZFileUtil::WriteString(Path("plain.txt"), "x", ZFileUtil::ENCODE_TYPE::UTF8);
    // The UTF-8 mark takes three bytes and "x" one. Reading the text back drops the mark.
    EXPECT_EQ(std::filesystem::file_size(Path("bom.txt")), 4u);
    EXPECT_EQ(std::filesystem::file_size(Path("plain.txt")), 1u);
    EXPECT_EQ(Read("bom.txt"), "x");
}
