// Reading the copy a session's end kept: the bytes become the copy, the next
// start reads it, and what it opens is kept again and reads back the same.
#include <cstring>
#include <string>

#include "document/CodePageText.h"
#include "document/QuorvelDoc.h"
#include "document/RecoveryCopy.h"
#include "tests/fuzz/DocumentWalk.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace qv;

namespace {

bool SameBlocks(const ImageBlocks& a, const ImageBlocks& b) {
    return std::memcmp(a.raw(), b.raw(), kBlocksSize) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFile copy(kRecoveryFileName);
    static const fuzz::TempFile again(kRecoveryFileName);
    const auto folderOf = [](const fuzz::TempFile& f) {
        return f.Path().substr(0, f.Path().rfind('/'));
    };
    copy.Write(data, size);
    RecoveredSettings kept;
    const RecoveryRead read = ReadRecoveryCopy(copy.Path(), kept);
    fuzz::Expect(read == RecoveryRead::Ok || read == RecoveryRead::Damaged, "a copy is there");
    if (read != RecoveryRead::Ok)
        return 0;

    CQuorvelDoc doc(kCodePageJapanese);
    kept.OpenIn(doc);
    fuzz::Expect(doc.PathName() == kept.path, "the copy's file");
    fuzz::WalkDocument(doc);
    // Recovered settings count as changed: kept again as they stand, they
    // come back the same, a save cut short still one.
    fuzz::Expect(!doc.IsUnmodified(), "recovered settings count as changed");
    fuzz::Expect(WriteRecoveryCopy(doc, folderOf(again)) == 0, "kept again");
    RecoveredSettings back;
    fuzz::Expect(ReadRecoveryCopy(folderOf(again) + "/" + OwnRecoveryCopyName(), back) ==
                     RecoveryRead::Ok,
                 "read again");
    fuzz::Expect(SameBlocks(*back.live, doc.Blocks()) &&
                     SameBlocks(*back.saved, doc.SavedBlocks()) && back.path == kept.path &&
                     back.stamp == kept.stamp && back.cutShortSave == kept.cutShortSave,
                 "the same settings, saved state, file, stamp and kind");
    return 0;
}
