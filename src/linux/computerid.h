// This machine's id for the cheat-mode check, from a network interface's hardware address.
#pragma once

#include "core/str.h"

// Where the kernel lists the network interfaces; tests point the functions at a copy.
constexpr const char* kNetInterfaceRoot = "/sys/class/net";

// 16 printable characters mixed from the fingerprint; from zero bytes when no address is found.
str ksGetComputerId(const char* interfaceRoot = kNetInterfaceRoot);

// The 6-byte address of the first non-loopback interface, in the low bytes (byte k of the
// address is bits 8k..8k+7); interfaces backed by a device come before virtual ones, each in
// name order. False, with the fingerprint 0, when there is none.
bool GetHardwareFingerprint(long long& fingerprint, const char* interfaceRoot = kNetInterfaceRoot);
