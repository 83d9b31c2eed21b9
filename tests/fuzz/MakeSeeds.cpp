// Writes the seeds too big to keep in the repository: a settings file and a
// transfer image of the factory settings, and the recovery copy of changed
// settings of that file. Usage: qv_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <memory>

#include "document/CodePageText.h"
#include "document/QuorvelDoc.h"
#include "document/RecoveryCopy.h"

using namespace qv;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "FuzzSettingsFile");
    std::filesystem::create_directories(dir / "FuzzTransferImage");
    std::filesystem::create_directories(dir / "FuzzRecoveryCopy");

    CQuorvelDoc doc(kCodePageJapanese);
    if (doc.SaveSettingsFile((dir / "FuzzSettingsFile" / "defaults.qv").string()) != kFileOk)
        return 1;

    // Step 0 of the target: the image after its choice byte.
    auto image = std::make_unique<TransferImage>();
    image->fill(0);
    doc.DocToImage(*image);
    FILE* f = std::fopen((dir / "FuzzTransferImage" / "defaults.img").string().c_str(), "wb");
    if (!f)
        return 1;
    const bool ok =
        std::fputc(0, f) != EOF && std::fwrite(image->data(), 1, image->size(), f) == image->size();
    if (std::fclose(f) != 0 || !ok)
        return 1;

    // The copy is written under this process's name; the seed takes another.
    const std::filesystem::path kept = dir / "FuzzRecoveryCopy";
    if (doc.LoadSettingsFile((dir / "FuzzSettingsFile" / "defaults.qv").string()) != kFileOk)
        return 1;
    doc.Blocks().unit.SetU8(1, 'x');
    if (WriteRecoveryCopy(doc, kept.string()) != 0)
        return 1;
    std::error_code ec;
    std::filesystem::rename(kept / OwnRecoveryCopyName(), kept / "changed.qvr", ec);
    return ec ? 1 : 0;
}
