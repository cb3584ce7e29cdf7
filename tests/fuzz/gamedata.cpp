// "user:gameData.dat" from arbitrary bytes, read into both gambles and written back; and the
// same bytes as each gamble's history block.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/roulettemodel.h"
#include "files/file.h"
#include "game/gamefiles.h"

namespace {

// In memory where there is a memory file system: every save waits for the disk.
std::string UserFolder()
{
    static std::string folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-gamedata-XXXXXX" : "/tmp/fuzz-gamedata-XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return folder;
}

void WriteFile(std::string const& path, uint8_t const* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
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
    TFile::mUserDir = UserFolder().c_str();
    WriteFile(UserFolder() + "/gamedata.dat", data, size);
    auto doubleUp = std::make_unique<DoubleUpModel>();
    auto roulette = std::make_unique<RouletteModel>();
    LoadGameData(doubleUp.get(), roulette.get());
    SaveGameData(doubleUp.get(), roulette.get());
    if (!LoadGameData(doubleUp.get(), roulette.get()))
        __builtin_trap();
    DecodeBlock(*doubleUp, data, size);
    DecodeBlock(*roulette, data, size);
    TFile::ShutDownFileSystem();
    return 0;
}
