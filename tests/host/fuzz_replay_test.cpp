// Replays the fuzz targets' seeds and every crash the fuzzer saved (fuzz/regressions/) through
// the targets themselves: a reader that crashes, reads out of bounds or breaks a target's checks
// again aborts this test under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/core/BmpCodec.h"
#include "vcl/core/LayoutReader.h"
#include "vcl/core/LayoutSchema.h"

// The fuzz targets' LLVMFuzzerTestOneInput, each compiled under its own name.
extern "C" int FuzzBmp(const uint8_t* data, size_t size);
extern "C" int FuzzLayout(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool BmpAccepted(const std::vector<uint8_t>& bytes) {
    try {
        vcl::BmpCodec::Decode(bytes.data(), bytes.size());
        return true;
    } catch (const vcl::BmpError&) {
        return false;
    }
}

bool LayoutAccepted(const std::vector<uint8_t>& bytes) {
    try {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        vcl::LayoutSchema::Check(vcl::LayoutReader::Parse(text, "seed.form"), "seed.form");
        return true;
    } catch (const vcl::LayoutError&) {
        return false;
    }
}

struct Target {
    const char* name;  // the folder under fuzz/seeds/ and fuzz/regressions/
    int (*run)(const uint8_t*, size_t);
    bool (*accepted)(const std::vector<uint8_t>&);
    const char* programExtension;  // the program's own files of this kind in resources/, also seeds
};

const Target kTargets[] = {
    {"bmp", FuzzBmp, BmpAccepted, nullptr},
    {"layout", FuzzLayout, LayoutAccepted, ".form"},
};

// The regular files of a folder, sorted; none if it does not exist.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one input the way libFuzzer does: from a heap block of exactly its size, so that a read
// one byte past the end is caught.
int RunExactly(const Target& target, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return target.run(copy.get(), bytes.size());
}

const fs::path kFuzzDir = RECORTE_FUZZ_DIR;
const fs::path kResourcesDir = RECORTE_RESOURCES_DIR;

// The seeds of a target: its own folder's, and the program's files of its kind as they are in
// resources/ (never a copy that could drift from them).
std::vector<fs::path> SeedsOf(const Target& target) {
    std::vector<fs::path> seeds = FilesIn(kFuzzDir / "seeds" / target.name);
    if (target.programExtension) {
        for (const fs::path& file : FilesIn(kResourcesDir))
            if (file.extension() == target.programExtension) seeds.push_back(file);
    }
    return seeds;
}

TEST(FuzzReplay, EverySeedAndSavedCrashRunsCleanly) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        const std::vector<fs::path> seeds = SeedsOf(target);
        EXPECT_FALSE(seeds.empty()) << "no seeds in " << (kFuzzDir / "seeds" / target.name);
        std::vector<fs::path> inputs = seeds;
        const std::vector<fs::path> saved = FilesIn(kFuzzDir / "regressions" / target.name);
        inputs.insert(inputs.end(), saved.begin(), saved.end());
        for (const fs::path& input : inputs) {
            // Named before it runs: a crash ends the program before any assertion could.
            std::printf("replaying %s\n", input.string().c_str());
            std::fflush(stdout);
            EXPECT_EQ(RunExactly(target, ReadAll(input)), 0) << input;
        }
    }
}

// Seeds named valid_* (and the program's own files) must reach the reader's decoding paths and
// bad_* its refusals; a seed that silently changed side would leave those paths unfuzzed.
TEST(FuzzReplay, SeedsNamedValidAreAcceptedAndBadAreRefused) {
    for (const Target& target : kTargets) {
        for (const fs::path& seed : SeedsOf(target)) {
            const std::string file = seed.filename().string();
            if (file.rfind("valid_", 0) == 0 || seed.parent_path() == kResourcesDir) {
                EXPECT_TRUE(target.accepted(ReadAll(seed))) << seed;
            } else if (file.rfind("bad_", 0) == 0) {
                EXPECT_FALSE(target.accepted(ReadAll(seed))) << seed;
            }
        }
    }
}

}  // namespace
