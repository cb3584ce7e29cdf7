// Computer id: which interface gives the fingerprint, and the id's form, over a fake sysfs tree.
#include "linux/computerid.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds a small imitation of the system's network interface folder and checks which address
// becomes the fingerprint and what the computer id looks like. Add writes one interface as a
// folder with address and type files and, for hardware, a device entry; Fingerprint then runs the
// real lookup on that root. Every test starts with an empty temporary root, so the interfaces it
// adds are the whole input.
struct FakeInterface {
    const char* name;
    const char* address;
    int type;
    bool hasDevice;
};

class NetInterfaceTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "computerid-XXXXXX").string();
        // mkdtemp replaces the six trailing X characters in place, so it needs a writable buffer,
        // and the finished path is read back from the same string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
    }
    void TearDown() override { fs::remove_all(mRoot); }

    void Add(const FakeInterface& net)
    {
        fs::path folder = mRoot / net.name;
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before any lookup reads it.
        std::ofstream(folder / "address") << net.address << '\n';
        std::ofstream(folder / "type") << net.type << '\n';
        if (net.hasDevice)
            fs::create_directory(folder / "device");
    }

    long long Fingerprint(bool expectFound)
    {
        // Starts at -1 so that the 0 expected after a failed lookup must have been written by the
        // lookup itself.
        long long fingerprint = -1;
        EXPECT_EQ(GetHardwareFingerprint(fingerprint, mRoot.c_str()), expectFound);
        return fingerprint;
    }

    fs::path mRoot;
};

const FakeInterface kLoopback = {"lo", "00:00:00:00:00:00", 772, false};
const FakeInterface kBridge = {"br0", "02:42:ac:11:00:01", 1, false};
const FakeInterface kWired = {"enp3s0", "00:1b:21:3a:4f:5e", 1, true};
const FakeInterface kWireless = {"wlp2s0", "a4:c3:f0:85:12:9b", 1, true};

}  // namespace

TEST_F(NetInterfaceTree, DeviceInterfacesComeFirstThenNameOrder)
{
    Add(kLoopback);
    Add(kBridge);
    Add(kWireless);
    Add(kWired);
    // The wired address with its bytes reversed: the first byte, 00, is the lowest and 5e the
    // highest. The bridge sorts first by name but has no device, and enp3s0 comes before wlp2s0
    // although it was added later.
    EXPECT_EQ(Fingerprint(true), 0x5e4f3a211b00LL);
}

TEST_F(NetInterfaceTree, VirtualInterfaceServesWhenNoDeviceHasAnAddress)
{
    Add(kLoopback);
    Add({"tun0", "", 65534, false});
    // Has a device but an all-zero address, so it must be passed over in favour of the bridge.
    Add({"eth9", "00:00:00:00:00:00", 1, true});
    Add(kBridge);
    EXPECT_EQ(Fingerprint(true), 0x010011ac4202LL);
}

TEST_F(NetInterfaceTree, LoopbackIsNeverTaken)
{
    Add({"lo", "02:00:00:00:00:01", 772, false});
    // Shares the loopback type under another name and with a usable address, so the rejection has
    // to follow from the type.
    Add({"dummy", "02:00:00:00:00:02", 772, false});
    EXPECT_EQ(Fingerprint(false), 0);
}

TEST_F(NetInterfaceTree, IdIsSixteenPrintableCharactersStablePerAddress)
{
    testing::internal::CaptureStdout();
    str none = ksGetComputerId(mRoot.c_str());
    str missing = ksGetComputerId((mRoot / "absent").c_str());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("GetMACAddress returned 0x00000005"), std::string::npos) << printed;
    EXPECT_NE(printed.find("FindEthernetInterfaces returned"), std::string::npos) << printed;
    EXPECT_EQ(none, missing);

    Add(kWired);
    str wired = ksGetComputerId(mRoot.c_str());
    EXPECT_EQ(wired, ksGetComputerId(mRoot.c_str()));
    // The wired interface has to go first: both have a device and its name sorts earlier, so it
    // would still be chosen.
    fs::remove_all(mRoot / kWired.name);
    Add(kWireless);
    str wireless = ksGetComputerId(mRoot.c_str());

    // The id made without an interface must meet the same form: 16 characters with codes 33 to
    // 126, so no spaces.
    for (const str& id : {none, wired, wireless}) {
        ASSERT_EQ(id.length(), 16u);
        for (unsigned i = 0; i < id.length(); ++i)
            EXPECT_TRUE(id[i] > ' ' && id[i] < 127) << id.c_str();
    }
    EXPECT_NE(none, wired);
    EXPECT_NE(wired, wireless);
}
