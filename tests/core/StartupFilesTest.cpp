/*
 * Tests startup helpers: decoding a splash bitmap from raw bytes, storing and repairing the main
 * window placement, per-list column widths, the optional registration file, the message-box icon
 * rule and the recent-file list. Bitmaps are built in memory by MakeBmp, so each malformed field
 * can be changed on its own. Placement, list and recent-file state go through a MemoryProfile and
 * are read back by section and key. Registration reads that could block run in a child process
 * that is killed after a time limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/RecentFiles.h"
#include "app/core/RegisteredInfo.h"
#include "app/core/SplashBitmap.h"
#include "app/core/WindowPlacement.h"
#include "document/MessageType.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"

namespace qv {
namespace {

// Writes v little-endian; at() throws on an offset past the end rather than writing out of range.
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}
// Little-endian and unchecked; callers only pass offsets inside the 54-byte header.
void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
    b[off] = static_cast<uint8_t>(v);
    b[off + 1] = static_cast<uint8_t>(v >> 8);
}

// A bottom-up bitmap of w x h at the given depth; pixels set by the caller.
std::vector<uint8_t> MakeBmp(int w, int h, int bits, uint32_t colours) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 8 bits give (24+31)/32 = 1 word, so 4
    // bytes, and 2 pixels at 24 bits give 8 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    // A palette exists only at 8 bits or fewer; a zero colour count means the full 1<<bits
    // entries, 4 bytes each, so 8 bits with 2 colours gives 8 bytes and pixels start at 62.
    const size_t table = bits <= 8 ? (colours ? colours : 1u << bits) * 4 : 0;
    // 54 is the 14-byte file header plus the 40-byte information header.
    const size_t offset = 54 + table;
    std::vector<uint8_t> b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint16_t>(bits));
    // Every other header field stays zero, including compression at offset 30, which the refusal
    // test later sets.
    Put32(b, 46, colours);
    return b;
}

TEST(SplashBitmap, DecodesTrueColourAndPaletteImages) {
    // With a stride of 8 the bottom row occupies bytes 54 to 61, and byte 54 is the blue of its
    // first pixel.
    auto bmp24 = MakeBmp(2, 2, 24, 0);
    // bottom row first in the file: bottom-left pixel blue (BGR 255,0,0)
    bmp24[54] = 255;
    auto img = DecodeSplashBitmap(bmp24);
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->hasPalette);
    // Output is 3 bytes per pixel with row padding dropped: 2 x 2 x 3 = 12.
    EXPECT_EQ(img->rgb.size(), 12u);
    // Output rows run top-down in RGB order, so the file's first (bottom) row starts at 6 and its
    // blue is at index 2 of that pixel.
    EXPECT_EQ(img->rgb[6 + 2], 255); // row 1 (bottom) column 0: blue
    EXPECT_EQ(img->rgb[6 + 0], 0);

    auto bmp8 = MakeBmp(3, 1, 8, 2);
    // The palette starts at 54 with 4-byte BGR entries, so 54+4+1 is the green of entry 1; pixels
    // begin at 62 after the 8-byte table.
    bmp8[54 + 4 + 1] = 200; // colour 1: green 200
    bmp8[62 + 1] = 1;       // pixel 1 uses colour 1
    bmp8[62 + 2] = 7;       // an index past the table: black, not a read past it
    img = DecodeSplashBitmap(bmp8);
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->hasPalette);
    // Pixel 0 uses entry 0 (black), pixel 1 green 200, pixel 2 the out-of-range index that decodes
    // as black.
    EXPECT_EQ(img->rgb, (std::vector<uint8_t>{0, 0, 0, 0, 200, 0, 0, 0, 0}));

    auto bmp1 = MakeBmp(9, 1, 1, 0);
    bmp1[54 + 4] = bmp1[54 + 5] = bmp1[54 + 6] = 255; // colour 1 white
    // 1-bit rows are read most significant bit first: 0x80 in the first byte is pixel 0 and in the
    // second byte pixel 8.
    bmp1[62] = 0x80;
    bmp1[63] = 0x80; // pixels 0 and 8
    img = DecodeSplashBitmap(bmp1);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgb[0], 255);
    EXPECT_EQ(img->rgb[3], 0);
    // Pixel 8 starts at 8 x 3 = 24 in the output.
    EXPECT_EQ(img->rgb[24], 255);
}

TEST(SplashBitmap, RefusesShortAndCraftedFiles) {
    const auto good = MakeBmp(4, 4, 8, 0);
    // Copies the valid image and applies one change, so each bad entry differs from a decodable
    // file in a single field.
    auto variant = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    // Offsets follow MakeBmp's layout: 10 pixel offset, 14 header size, 18 width, 22 height, 28
    // bit count, 46 colour count, with 30 the compression field.
    const std::pair<const char*, std::vector<uint8_t>> bad[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"not BM", variant([](auto& b) { b[1] = 'X'; })},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"pixel offset past the end", variant([](auto& b) { Put32(b, 10, 0x7FFFFFF0); })},
        {"pixel offset inside the header", variant([](auto& b) { Put32(b, 10, 20); })},
        {"too many colours", variant([](auto& b) { Put32(b, 46, 257); })},
        {"huge width", variant([](auto& b) { Put32(b, 18, 0x40000000); })},
        {"negative width", variant([](auto& b) { Put32(b, 18, 0xFFFFFFFF); })},
        {"zero height", variant([](auto& b) { Put32(b, 22, 0); })},
        {"huge information header", variant([](auto& b) { Put32(b, 14, 0xFFFFFFF0); })},
        {"compressed", variant([](auto& b) { Put32(b, 30, 1); })},
        {"odd bit count", variant([](auto& b) { Put16(b, 28, 7); })},
    };
    // The unchanged image must decode, so each failure below comes from its one change.
    ASSERT_TRUE(DecodeSplashBitmap(good));
    for (const auto& [what, bytes] : bad)
        EXPECT_FALSE(DecodeSplashBitmap(bytes)) << what;
    // A missing file gives no image rather than an error.
    EXPECT_FALSE(ReadSplashBitmap("/nonexistent/QVOpen.Opn"));
}

TEST(WindowPlacementTest, DefaultsRoundTripAndUsableOnScreen) {
    MemoryProfile profile;
    // An empty profile yields the defaults, and NothingStored() reports that nothing was read.
    WindowPlacement w = LoadWindowPlacement(profile);
    EXPECT_EQ(w.length, 44);
    EXPECT_EQ(w.flags, 2);
    EXPECT_EQ(w.showCmd, 3);
    EXPECT_TRUE(w.NothingStored());

    w.showCmd = kShowNormal;
    w.normal = {-300, 20, 500, 620};
    w.minX = -1;
    SaveWindowPlacement(profile, w);
    // Numbers are stored as unsigned 32-bit values, so -300 becomes 2^32 - 300 = 0xFFFFFED4 and
    // loads back as -300.
    EXPECT_EQ(*profile.ReadNumber(kPlacementSection, "FrameWnd Normal left"), 0xFFFFFED4u);
    const WindowPlacement back = LoadWindowPlacement(profile);
    EXPECT_EQ(back.normal.left, -300);
    EXPECT_EQ(back.minX, -1);
    EXPECT_EQ(back.showCmd, kShowNormal);

    const std::vector<Rect> screens = {{0, 0, 1920, 1080}};
    // The window spans x -300 to 500, partly on the 1920x1080 screen, so its position is kept.
    EXPECT_EQ(UsablePlacement(back, screens).normal.left, -300); // partly on screen: kept

    WindowPlacement minimized = back;
    minimized.showCmd = kShowMinimized;
    minimized.flags = 0;
    // A minimised window is never restored minimised: it opens normal, or maximised when the
    // restore-to-maximised flag is set.
    EXPECT_EQ(UsablePlacement(minimized, screens).showCmd, kShowNormal);
    minimized.flags = kPlacementRestoreToMaximized;
    EXPECT_EQ(UsablePlacement(minimized, screens).showCmd, kShowMaximized);

    WindowPlacement gone = back;
    gone.normal = {3000, 100, 5000, 2100}; // on a screen that is no longer there
    // A window lying wholly off every screen is moved inside the screen with a positive width.
    const WindowPlacement moved = UsablePlacement(gone, screens);
    EXPECT_GE(moved.normal.left, 0);
    EXPECT_LE(moved.normal.right, 1920);
    EXPECT_LE(moved.normal.bottom, 1080);
    EXPECT_GT(moved.normal.Width(), 0);
}

TEST(ListStateTest, UnsavedListsReadMinusOneAndOneListSavesAlone) {
    MemoryProfile profile;
    ColumnWidthTable widths;
    for (auto& row : widths)
        row.fill(5);
    // The 5s are overwritten, so every cell with nothing stored reads -1.
    LoadListState(profile, widths, -1);
    for (const auto& row : widths)
        for (int32_t v : row)
            ASSERT_EQ(v, -1);
    widths[4][0] = 120;
    widths[4][9] = 33;
    widths[5][0] = 77;
    // Saves list 4 alone under ListStateInfo\List4 with two-digit column keys; list 5's edit is
    // not written.
    SaveListState(profile, widths, 4);
    EXPECT_EQ(*profile.ReadNumber("ListStateInfo\\List4", "Column Width 09"), 33u);
    EXPECT_FALSE(profile.ReadNumber("ListStateInfo\\List5", "Column Width 00"));
    ColumnWidthTable loaded;
    LoadListState(profile, loaded, -1);
    EXPECT_EQ(loaded[4][0], 120);
    // List 5 was never saved, so its 77 is lost and it reads -1.
    EXPECT_EQ(loaded[5][0], -1);
}

TEST(RegisteredInfoTest, OptionalFile) {
    test::TempDir dir;
    // A missing file gives empty fields rather than a failure.
    EXPECT_EQ(GetRegisteredInfo(dir.File("none")).owner, L"");
    const std::string f = dir.File("registration");
    // Lines may end in LF or CRLF and the # line carries no field; the UTF-8 owner value is
    // expected back as wide characters.
    const std::string text = "# installed\nRegisteredOwner=Hana \xE5\xB1\xB1\xE7\x94\xB0\r\n"
                             "RegisteredOrganization=Zorvek Control\n";
    test::WriteBytes(f, std::vector<uint8_t>(text.begin(), text.end()));
    const RegisteredInfo info = GetRegisteredInfo(f);
    EXPECT_EQ(info.owner, L"Hana \x5C71\x7530");
    EXPECT_EQ(info.organization, L"Zorvek Control");
}

// A FIFO would wait for a writer for ever and a link to /dev/zero never end:
// neither is read, nor a folder, and a huge file only at its head. Each runs
// in a child that is killed if it hangs.
TEST(RegisteredInfoTest, ReadsOnlyTheHeadOfARegularFile) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.File("zero").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
    // The organization line sits past 8192 filler bytes, so only a reader limited to the file's
    // head finds the owner and leaves the organization empty.
    std::string huge = "RegisteredOwner=Hana\n" + std::string(8192, '#') + "\n";
    huge += "RegisteredOrganization=Far Away\n";
    test::WriteBytes(dir.File("huge"), std::vector<uint8_t>(huge.begin(), huge.end()));
    struct Row {
        const char* name;
        const wchar_t* owner;
    } rows[] = {{"fifo", L""}, {"zero", L""}, {"folder", L""}, {"huge", L"Hana"}};
    for (const Row& row : rows) {
        // The child exits 0 only when the owner matches and the organization is empty; the second
        // argument, 60, bounds how long it may run.
        const test::ChildEnd end = test::RunInChild(
            [&] {
                const RegisteredInfo info = GetRegisteredInfo(dir.File(row.name));
                return info.owner == row.owner && info.organization.empty() ? 0 : 1;
            },
            60);
        // finished is false when the child had to be killed, marking a read that never returned.
        EXPECT_TRUE(end.finished) << row.name << " was still being read";
        EXPECT_EQ(end.exitCode, 0) << row.name;
    }
}

TEST(MessageTypeTest, ExclamationIconAddedOnlyWhereDue) {
    // Yes/No and OK gain the exclamation icon, abort/retry/ignore and retry/cancel stay as given,
    // and a type that already names an icon keeps it.
    EXPECT_EQ(EffectiveMessageType(kMbYesNo), kMbYesNo | kMbIconExclamation);
    EXPECT_EQ(EffectiveMessageType(kMbOk), kMbIconExclamation);
    EXPECT_EQ(EffectiveMessageType(kMbAbortRetryIgnore), kMbAbortRetryIgnore);
    EXPECT_EQ(EffectiveMessageType(kMbRetryCancel), kMbRetryCancel);
    EXPECT_EQ(EffectiveMessageType(kMbYesNo | kMbIconQuestion), kMbYesNo | kMbIconQuestion);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST(RecentFilesTest, NewestFirstTenAtMostAndKeptInTheProfile) {
    MemoryProfile profile;
    RecentFiles recent;
    // Twelve adds into a list of at most ten drop f1 and f2.
    for (int i = 1; i <= 12; ++i)
        recent.AddRecentFile("/data/f" + std::to_string(i) + ".qv");
    recent.AddRecentFile("/data/f5.qv"); // already listed: moves up
    ASSERT_EQ(recent.Paths().size(), 10u);
    EXPECT_EQ(recent.Paths()[0], "/data/f5.qv");
    EXPECT_EQ(recent.Paths()[1], "/data/f12.qv");
    // With f5 moved to the front, the oldest entry kept is f3.
    EXPECT_EQ(recent.Paths()[9], "/data/f3.qv");
    recent.Save(profile);
    // Profile keys count from File1, newest first.
    EXPECT_EQ(*profile.ReadText("Recent File List", "File1"), L"/data/f5.qv");

    RecentFiles again;
    again.Load(profile);
    EXPECT_EQ(again.Paths(), recent.Paths());
    // Removing index 0 leaves nine entries, so after saving File10 is gone from the profile.
    again.Remove(0);
    again.Save(profile);
    EXPECT_FALSE(profile.ReadText("Recent File List", "File10"));
}

} // namespace
} // namespace qv
