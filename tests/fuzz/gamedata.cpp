// "user:gameData.dat" from arbitrary bytes, read into both gambles and written back; and the
// same bytes as each gamble's history block. An input whose first byte is even is padded or cut
// to the file's one valid size, so most inputs reach the decoders.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/roulettemodel.h"
#include "files/file.h"
#include "game/gamefiles.h"

namespace {

// A user folder for one input, in memory where there is a memory file system, as every save waits
// for the disk.
std::string MakeUserFolder()
{
    char const* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    char folder[64];
    std::snprintf(folder, sizeof folder, "%s/fuzz-gamedata-XXXXXX", base);
    if (!mkdtemp(folder))
        __builtin_trap();
    return folder;
}

constexpr size_t kGameDataSize = 8468;

void WriteFile(std::string const& path, uint8_t const* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (size != 0 && data[0] % 2 == 0)
        bytes.resize(kGameDataSize);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

template <typename Model>
void DecodeBlock(Model& model, uint8_t const* data, size_t size)
{
    std::vector<uint8_t> block(Model::kHistoryBlockSize, 0);
    std::copy(data, data + std::min(size, block.size()), block.begin());
    model.DecodeHistory(block.data());
    std::vector<uint8_t> again(Model::kHistoryBlockSize, 0);
    model.EncodeHistory(again.data());
    if (!model.DecodeHistory(again.data()))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const folder = MakeUserFolder();
    TFile::mUserDir = folder.c_str();
    WriteFile(folder + "/gamedata.dat", data, size);
    auto doubleUp = std::make_unique<DoubleUpModel>();
    auto roulette = std::make_unique<RouletteModel>();
    LoadGameData(doubleUp.get(), roulette.get());
    SaveGameData(doubleUp.get(), roulette.get());
    if (!LoadGameData(doubleUp.get(), roulette.get()))
        __builtin_trap();
    DecodeBlock(*doubleUp, data, size);
    DecodeBlock(*roulette, data, size);
    TFile::ShutDownFileSystem();
    std::filesystem::remove_all(folder);
    return 0;
}
