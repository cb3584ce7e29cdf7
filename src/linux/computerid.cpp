// The computer id: a hardware address read from sysfs, mixed into 16 printable characters.
#include "linux/computerid.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ARPHRD_LOOPBACK in an interface's "type" file.
const int kLoopbackType = 772;

// 32 characters that cannot be mistaken for one another when read out.
const char kIdAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

struct Interface {
    // Device-backed interfaces rank first in GetHardwareFingerprint, and the name breaks ties.
    bool hasDevice;
    std::string name;
    long long address;
};

// A file that cannot be opened gives an empty line, not an error: ParseAddress then rejects it,
// and IsLoopback reads the type as 0.
std::string ReadLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// "aa:bb:cc:dd:ee:ff" to a fingerprint; false for any other form or an all-zero address.
bool ParseAddress(const std::string& text, long long& address)
{
    unsigned bytes[6];
    char end;
    // The extra %c matches only when text is left after the sixth byte, making the count 7, so
    // exactly 6 means the whole line was an address.
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2],
                    &bytes[3], &bytes[4], &bytes[5], &end) != 6)
        return false;
    address = 0;
    // The first byte goes lowest: 01:02:03:04:05:06 becomes 0x060504030201.
    for (int k = 0; k < 6; ++k)
        address |= static_cast<long long>(bytes[k]) << (8 * k);
    return address != 0;
}

bool IsLoopback(const std::string& folder, const std::string& name)
{
    return name == "lo" || std::atoi(ReadLine(folder + "/type").c_str()) == kLoopbackType;
}

std::vector<Interface> ListInterfaces(DIR* root, const std::string& rootPath)
{
    std::vector<Interface> interfaces;
    // readdir promises no order, so the choice between interfaces is left to the comparison in
    // GetHardwareFingerprint.
    while (dirent* entry = readdir(root)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string folder = rootPath + "/" + name;
        long long address;
        if (IsLoopback(folder, name) || !ParseAddress(ReadLine(folder + "/address"), address))
            continue;
        interfaces.push_back({Exists(folder + "/device"), name, address});
    }
    return interfaces;
}

}  // namespace

bool GetHardwareFingerprint(long long& fingerprint, const char* interfaceRoot)
{
    // Set before anything can fail, because ksGetComputerId ignores the result and uses the value
    // either way.
    fingerprint = 0;
    DIR* root = opendir(interfaceRoot);
    if (root == nullptr) {
        std::printf("FindEthernetInterfaces returned 0x%08x\n", unsigned(errno));
        return false;
    }
    std::vector<Interface> interfaces = ListInterfaces(root, interfaceRoot);
    closedir(root);
    // Names compare as text, so eth10 comes before eth2. A device-backed wlan0 wins over a virtual
    // br0 although its name sorts later.
    auto first = std::min_element(interfaces.begin(), interfaces.end(),
                                  [](const Interface& a, const Interface& b) {
                                      if (a.hasDevice != b.hasDevice)
                                          return a.hasDevice;
                                      return a.name < b.name;
                                  });
    if (first == interfaces.end()) {
        std::printf("GetMACAddress returned 0x%08x\n", 5u);
        return false;
    }
    fingerprint = first->address;
    return true;
}

str ksGetComputerId(const char* interfaceRoot)
{
    long long fingerprint;
    GetHardwareFingerprint(fingerprint, interfaceRoot);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<unsigned long long>(fingerprint) >> (8 * i));
    char id[17];
    for (unsigned i = 0; i < 8; ++i) {
        // The sum can reach 5303, so the mask keeps ten bits: two alphabet indexes of five bits
        // each. With bytes[1] = 2 and bytes[6] = 0, i = 1 gives 14 + 0 + 29 = 43, which is index 1
        // and index 11, "BM". Changing any number here changes the ids of existing machines.
        unsigned mixed = (bytes[i] * 7u + bytes[(i + 5) % 8] * 13u + i * 29u) & 0x3ff;
        id[2 * i] = kIdAlphabet[mixed >> 5];
        id[2 * i + 1] = kIdAlphabet[mixed & 31];
    }
    id[16] = '\0';
    return str(id);
}
